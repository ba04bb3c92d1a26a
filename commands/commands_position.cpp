// Setting up a position from FEN or EPD text.
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "records/epd.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/timecontrol.h"

// The game as it was before a set-up, for a refused position.
static PositionSnapshot snapshot;

// A board without a single piece: what an analysis interface sends to
// park its analyser between positions.
static bool IsPiecelessBoard(const char* fen) {
    static constexpr char EMPTY_BOARD[] = "8/8/8/8/8/8/8/8";
    constexpr size_t length = sizeof EMPTY_BOARD - 1;
    return std::strncmp(fen, EMPTY_BOARD, length) == 0 &&
           (fen[length] == 0 || fen[length] == ' ' || fen[length] == '\t');
}

// A position that does not parse, or that has no king of a colour or leaves
// the side not to move in check, is never searched: it is refused and the
// game stays as it was. Under xboard the refusal reaches the user as a
// message box, except for the pieceless board an interface parks its
// analyser on, which is refused without a word.
void CmdSetboard() {
    SavePosition(snapshot);
    const char* problem = nullptr;
    if (SetupFromEpd(inputToken[1]) != 0)
        problem = "malformed FEN or EPD text";
    else if (!CheckPosition())
        problem = "kings, check, en passant or castling rights are impossible";
    if (problem) {
        RestorePosition(snapshot);
        if (TestEngineFlag(XBOARD) && IsPiecelessBoard(inputToken[1])) return;
        std::printf(
            "%s%s: position refused\n",
            TestEngineFlag(XBOARD) ? "tellusererror Illegal position: " : "Illegal position: ",
            problem);
        std::fflush(stdout);
        return;
    }
    ClearGameState();
    // The fifty-move count and the move numbers go on from the FEN's.
    StartGameAt(epdHalfMoveClock, epdMoveNumber);
    StartTurnClock();
}

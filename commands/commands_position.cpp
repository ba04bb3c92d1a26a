// Setting up a position from FEN or EPD text.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "position/fen.h"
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

// What the last set-up came to (TakeSetupOutcome reads it).
static SetupOutcome setupOutcome = SetupOutcome::NONE;

// A position that does not parse, or that has no king of a colour or leaves
// the side not to move in check, is never searched: it is refused and the
// game stays as it was. Under xboard a refused game position reaches the
// user as a message box; an analyser (in analysis mode, or between its
// "exit" and "analyze") only notes it, since analysis interfaces send what
// they have (PyChess's threat panel hands over the
// board with the side to move flipped, which after a check leaves the side
// not to move in check), and the pieceless board an interface parks its
// analyser on is refused without a word.
static void SetUpGame(const char* fen) {
    SavePosition(snapshot);
    const char* problem = nullptr;
    if (SetupFromEpd(fen) != 0)
        problem = "malformed FEN or EPD text";
    else if (!CheckPosition())
        problem = "kings, check, en passant or castling rights are impossible";
    setupOutcome = problem ? SetupOutcome::REFUSED : SetupOutcome::ACCEPTED;
    if (problem) {
        RestorePosition(snapshot);
        if (TestEngineFlag(XBOARD) && IsPiecelessBoard(fen)) return;
        const char* prefix = "Illegal position: ";
        if (TestEngineFlag(XBOARD))
            prefix = TestEngineFlag(ANALYZE) || analyserSession
                         ? "# Illegal position, not analysed: "
                         : "tellusererror Illegal position: ";
        std::printf("%s%s: position refused\n", prefix, problem);
        std::fflush(stdout);
        return;
    }
    ClearGameState();
    // The fifty-move count and the move numbers go on from the FEN's.
    StartGameAt(epdHalfMoveClock, epdMoveNumber);
    StartTurnClock();
}

void CmdSetboard() { SetUpGame(inputToken[1]); }

SetupOutcome TakeSetupOutcome() {
    const SetupOutcome outcome = setupOutcome;
    setupOutcome = SetupOutcome::NONE;
    return outcome;
}

// ---- xboard's edit mode: the board set up square by square

static bool editing = false;
// The board being set up, a8 first (FEN order), '.' for an empty square.
static char editBoard[64];
static bool editWhite = true;  // colour of the pieces placed now
static char editSide = 'w';    // the side to move, which edit keeps

static int SquareIndex(char file, char rank) { return (7 - (rank - '1')) * 8 + (file - 'a'); }

void CmdEdit() {
    char fen[FEN_BOARD_SIZE];
    FenOfBoard(fen);
    std::memset(editBoard, '.', sizeof editBoard);
    int at = 0;
    const char* p = fen;
    for (; *p && *p != ' ' && at < 64; ++p) {
        if (*p >= '1' && *p <= '8')
            at += *p - '0';
        else if (*p != '/')
            editBoard[at++] = *p;
    }
    editSide = p[0] == ' ' && p[1] == 'b' ? 'b' : 'w';
    editWhite = true;
    editing = true;
}

bool EditingBoard() { return editing; }

// Castling is taken to be possible wherever king and rook stand at home.
static void EditCastling(char* out) {
    int n = 0;
    auto at = [](const char* square) { return editBoard[SquareIndex(square[0], square[1])]; };
    if (at("e1") == 'K' && at("h1") == 'R') out[n++] = 'K';
    if (at("e1") == 'K' && at("a1") == 'R') out[n++] = 'Q';
    if (at("e8") == 'k' && at("h8") == 'r') out[n++] = 'k';
    if (at("e8") == 'k' && at("a8") == 'r') out[n++] = 'q';
    if (n == 0) out[n++] = '-';
    out[n] = 0;
}

// "." leaves edit mode: the board is set up as setboard would, with the
// side to move kept, no en-passant square and the counters from zero.
static void FinishEdit() {
    editing = false;
    char fen[FEN_BOARD_SIZE + 16];
    int n = 0;
    for (int rank = 0; rank < 8; ++rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            char piece = editBoard[rank * 8 + file];
            if (piece == '.') {
                ++empty;
                continue;
            }
            if (empty) fen[n++] = char('0' + empty);
            empty = 0;
            fen[n++] = piece;
        }
        if (empty) fen[n++] = char('0' + empty);
        fen[n++] = rank < 7 ? '/' : ' ';
    }
    char castling[5];
    EditCastling(castling);
    std::snprintf(fen + n, sizeof fen - size_t(n), "%c %s - 0 1", editSide, castling);
    SetUpGame(fen);
}

bool EditBoardLine(const char* word) {
    if (!editing) return false;
    char text[8];
    CopyWord(word, text, sizeof text);
    const size_t length = std::strlen(text);
    if (!std::strcmp(text, ".")) {
        FinishEdit();
        return true;
    }
    if (!std::strcmp(text, "#")) {
        std::memset(editBoard, '.', sizeof editBoard);
        return true;
    }
    if (!std::strcmp(text, "c") || !std::strcmp(text, "C")) {
        editWhite = !editWhite;
        return true;
    }
    const char* pieces = "PNBRQKX";
    const char letter = char(std::toupper(static_cast<unsigned char>(text[0])));
    if (length == 3 && letter && std::strchr(pieces, letter) && text[1] >= 'a' && text[1] <= 'h' &&
        text[2] >= '1' && text[2] <= '8') {
        char piece = letter == 'X' ? '.' : editWhite ? letter : char(std::tolower(letter));
        editBoard[SquareIndex(text[1], text[2])] = piece;
        return true;
    }
    // Anything else ends the set-up unfinished: the line runs as usual.
    editing = false;
    if (TestEngineFlag(XBOARD)) std::printf("# edit mode left without \".\": the board is kept\n");
    return false;
}

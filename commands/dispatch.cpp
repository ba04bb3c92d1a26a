/*
 * Keeps the line being run, its three token pointers and the command table, and reads each line as
 * either a command or a move. parse_input splits inputstr in place and lets the board editor take
 * the line while editing. Otherwise it runs the first table row matching the first word, or plays
 * that word as the player's legal move and sets MOVE_REQUESTED. The new, go and undo handlers
 * reset flags, ratings and clocks around the game calls they make.
 */
#include "commands/dispatch.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "commands/annotate.h"
#include "commands/commands.h"
#include "commands/lifecycle.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "position/tables.h"
#include "records/move_report.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hooks.h"
#include "search/timecontrol.h"
#include "records/words.h"

char inputstr[INPUT_SIZE] = "";
// Until the first split every token is the empty line, so a handler run before any input reads
// empty operands.
char* inputToken[3] = {inputstr, inputstr, inputstr};

// Looked up top to bottom with MatchWord: the first row that matches wins.
const CommandEntry commandTable[COMMAND_COUNT + 1] = {
    {"?", CmdIgnore},
    {"accepted", CmdIgnore},
    {"activate", CmdActivate},
    {"analyze", CmdAnalyze},
    {"annotate", CmdAnnotate},
    {"bk", CmdBk},
    {"black", CmdBlack},
    {"book", CmdBook},
    {"computer", CmdIgnore},
    {"cores", CmdCores},
    {"depth", CmdDepth},
    {"draw", CmdIgnore},
    {"easy", CmdEasy},
    {"edit", CmdEdit},
    {"epd", CmdEpd},
    {"epdload", CmdEpdLoad},
    {"epdsave", CmdEpdSave},
    {"exit", CmdExit},
    {"force", CmdManual},
    {"go", CmdGo},
    {"hard", CmdHard},
    {"hash", CmdHash},
    {"hashsize", CmdHashSize},
    {"help", CmdHelp},
    {"hint", CmdHint},
    {"level", CmdLevel},
    {"list", CmdList},
    {"load", CmdLoad},
    {"manual", CmdManual},
    {"memory", CmdMemory},
    {"name", CmdName},
    {"new", CmdNew},
    {"nopost", CmdNoPost},
    {"null", CmdNull},
    {"option", CmdOption},
    {"otim", CmdIgnore},
    {"pgnload", CmdPgnLoad},
    {"pgnsave", CmdPgnSave},
    {"ping", CmdPing},
    {"post", CmdPost},
    {"protover", CmdProtover},
    {"quit", CmdQuit},
    {"random", CmdIgnore},
    {"rating", CmdRating},
    {"rejected", CmdIgnore},
    {"remove", CmdRemove},
    {"result", CmdResult},
    {"save", CmdSave},
    {"sd", CmdSd},
    {"setboard", CmdSetboard},
    {"show", CmdShow},
    {"solve", CmdSolve},
    {"solveepd", CmdSolveEpd},
    {"st", CmdSt},
    {"strength", CmdStrength},
    {"switch", CmdSwitch},
    {"test", CmdTest},
    {"time", CmdTime},
    {"undo", CmdUndo},
    {"usage", CmdIgnore},
    {"variant", CmdIgnore},
    {"version", CmdVersion},
    {"white", CmdWhite},
    {"xboard", CmdXboard},
    {nullptr, nullptr},
};

static bool EndsWord(char c) { return c == 0 || IsWhiteSpace(c); }

// Splits inputstr into the three tokens and cuts trailing blanks.
static void SplitInput() {
    // A terminator is forced at the buffer's end. Each token starts at a word and runs on to the
    // line's end: "level 40 5 0" gives "level 40 5 0", "40 5 0" and "5 0". Missing words leave
    // their tokens on the terminator, so they read as empty.
    inputstr[INPUT_SIZE - 1] = 0;
    char* p = inputstr;
    for (auto& token : inputToken) {
        while (IsWhiteSpace(*p)) ++p;
        token = p;
        while (!EndsWord(*p)) ++p;
    }
    // Trimming comes after the tokens are set, so "sd 5  " leaves inputToken[1] as "5".
    size_t n = std::strlen(inputstr);
    while (n > 0 && IsWhiteSpace(inputstr[n - 1])) inputstr[--n] = 0;
}

int parse_input() {
    SplitInput();
    // While editing, a line the editor accepts never reaches the table.
    if (EditingBoard() && EditBoardLine(inputToken[0])) return 0;
    for (const CommandEntry* row = commandTable; row->name; ++row) {
        if (MatchWord(inputToken[0], row->name)) {
            row->handler();
            return 0;
        }
    }
    MoveListEntry* entry = ParseMoveReporting(inputToken[0]);
    if (!entry) {
        RefuseMove(inputToken[0]);
        return 1;
    }
    // A move PlayMove refuses counts as a failure, as an illegal one does. A played move asks the
    // engine to reply.
    if (!PlayMove(entry->move, TurnSeconds(), MoveAuthor::PLAYER, inputToken[0]).played) return 1;
    SetEngineFlag(MOVE_REQUESTED);
    return 0;
}

int RunCommandLine(const char* line) {
    // The line goes through "%s", so any percent signs in it are copied as they stand.
    std::snprintf(inputstr, sizeof inputstr, "%s", line);
    return parse_input();
}

// A new game forgets the old one's limits (the fixed time, the depth
// cap) and starts the clocks again at the control's start; the control
// itself stays, as interfaces send it only when it changes.
void CmdNew() {
    NewGame();
    ClearGameState();
    // In analysis, force mode is left as it was.
    if (!TestEngineFlag(ANALYZE)) ClearEngineFlag(MANUAL);
    ClearEngineFlag(MOVE_REQUESTED);
    myRating = opponentRating = 0;
    analyserSession = TestEngineFlag(ANALYZE);
    StartTurnClock();
    RestartClocks();
}

void CmdGo() {
    analyserSession = false;
    SetEngineFlag(MOVE_REQUESTED);
    ClearEngineFlag(MANUAL);
    ClearEngineFlag(STOP_SEARCH);
    ReopenGame();
    computerSide = board.sideToMove;
}

void CmdUndo() {
    if (historyTop == -1) {
        SetMessage("No moves to undo !");
        return;
    }
    const HistoryEntry& e = gameHistory[historyTop];
    // The move and its time are copied out first, and UndoMove is handed the local copy rather
    // than the history entry.
    Move move = e.move;
    float elapsed = e.elapsed;
    UndoMove(board.sideToMove, &move);
    // Moves are charged to a clock only under a time control.
    if (TestEngineFlag(TIME_CONTROL)) {
        // After the undo, the side to move is the one that made the move, so it gets its move and
        // time back: a White move that took 2.5 s gives White one more move and 2.5 s.
        int side = board.sideToMove;
        movesLeft[side] += 1;
        timeLeft[side] += elapsed;
    }
    StartTurnClock();
}

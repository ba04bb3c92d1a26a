/*
 * Records the one game result that every ending goes through. DecideGame stores the outcome and
 * reason, marks the engine's game as over and cancels a pending engine move. It also posts the
 * reason to the message line and the strip. Rule endings, recorded results, resignation and flag
 * fall each act only while no result is set, so the first decision stands until ClearGameResult.
 */
#include "frontend/game_end.h"

#include <cstring>

#include "commands/dispatch.h"
#include "frontend/loop_flags.h"
#include "frontend/message_strip.h"
#include "position/position.h"
#include "position/rules.h"
#include "search/flags.h"
#include "search/hooks.h"

GameResult gameResult = {OUTCOME_NONE, nullptr};

static void DecideGame(int outcome, const char* reason) {
    gameResult = {outcome, reason};
    DeclareGameOver();
    ClearEngineFlag(MOVE_REQUESTED);
    SetMessage("%s", reason);
    ShowLastingStripMessage("%s - %s", reason, OutcomeText());
    redrawPending = 1;
}

bool CheckGameEnd() {
    if (gameResult.outcome != OUTCOME_NONE) {
        // A decided game has its game-over state asserted again on every check.
        DeclareGameOver();
        return true;
    }
    static constexpr struct {
        int end, outcome;
        const char* reason;
    } ends[] = {
        {END_WHITE_MATES, OUTCOME_WHITE_WINS, "Checkmate"},
        {END_BLACK_MATES, OUTCOME_BLACK_WINS, "Checkmate"},
        {END_STALEMATE, OUTCOME_DRAW, "Stalemate"},
        {END_REPETITION, OUTCOME_DRAW, "Draw by repetition"},
        {END_FIFTY_MOVES, OUTCOME_DRAW, "Fifty-move rule"},
        {END_MATERIAL, OUTCOME_DRAW, "No mating material"},
    };
    const GameEnd end = ChessRulesEnd();
    for (const auto& e : ends) {
        if (e.end == end) {
            DecideGame(e.outcome, e.reason);
            return true;
        }
    }
    // With no rule ending, the engine's own GAME_OVER flag decides, without recording a result or
    // posting a message.
    return TestEngineFlag(GAME_OVER);
}

void TakeRecordedResult(const char* tagValue) {
    if (!tagValue || gameResult.outcome != OUTCOME_NONE) return;
    // Any other value, such as "*", leaves the game open.
    if (!std::strcmp(tagValue, "1-0"))
        DecideGame(OUTCOME_WHITE_WINS, "Recorded: 1-0");
    else if (!std::strcmp(tagValue, "0-1"))
        DecideGame(OUTCOME_BLACK_WINS, "Recorded: 0-1");
    else if (!std::strcmp(tagValue, "1/2-1/2"))
        DecideGame(OUTCOME_DRAW, "Recorded: 1/2-1/2");
}

void ResignSide(int side) {
    if (gameResult.outcome != OUTCOME_NONE) return;
    if (side == WHITE)
        DecideGame(OUTCOME_BLACK_WINS, "White resigns");
    else
        DecideGame(OUTCOME_WHITE_WINS, "Black resigns");
}

void FlagFall(int side) {
    if (gameResult.outcome != OUTCOME_NONE) return;
    const int other = side ^ 1;
    // The other side's occupancy equals its king's squares only when its king stands alone. It
    // then cannot win, so the game is drawn.
    if (board.occupiedBy[other] == board.pieces[other][KING])
        DecideGame(OUTCOME_DRAW,
                   side == WHITE ? "White's time is up: draw" : "Black's time is up: draw");
    else if (side == WHITE)
        DecideGame(OUTCOME_BLACK_WINS, "White lost on time");
    else
        DecideGame(OUTCOME_WHITE_WINS, "Black lost on time");
}

void ClearGameResult() {
    gameResult = {OUTCOME_NONE, nullptr};
    ReopenGame();
}

void KeepGameOver() {
    if (gameResult.outcome != OUTCOME_NONE) DeclareGameOver();
}

// What each outcome is called on the panel and in a saved game.
struct OutcomeNames {
    const char* text;
    const char* token;
};
static constexpr OutcomeNames outcomeNames[] = {
    {nullptr, "*"},
    {"White wins", "1-0"},
    {"Black wins", "0-1"},
    {"Draw", "1/2-1/2"},
};

static const OutcomeNames& Names() {
    int o = gameResult.outcome;
    // An out-of-range outcome falls back to the first entry, which gives a null text and "*".
    return outcomeNames[o >= OUTCOME_NONE && o <= OUTCOME_DRAW ? o : OUTCOME_NONE];
}

const char* OutcomeText() { return Names().text; }
const char* ResultToken() { return Names().token; }

// How the game in memory ended, as the game screen shows it and the saved
// game records it.
//
// The rules of chess decide: mate, stalemate, threefold repetition, the
// fifty-move rule and too little material end the game in every mode; so
// does a resignation, and a loaded game that its file records as decided.
// The engine's own, wider idea of a drawn position only shapes its play.
#pragma once

enum GameOutcome {
    OUTCOME_NONE = 0,
    OUTCOME_WHITE_WINS,
    OUTCOME_BLACK_WINS,
    OUTCOME_DRAW,
};

struct GameResult {
    int outcome;
    const char* reason;  // the message line's text: "Checkmate", "Stalemate"...
};

// Defined in game_end.cpp.
extern GameResult gameResult;

// Looks at the position after a move, a load or a take-back: when the game
// has ended, records how, declares the game over, writes the reason on the message
// line and keeps the result on the message strip. True when the game is over.
bool CheckGameEnd();
// After a load: a game the rules do not end but its file records as won,
// lost or drawn is over with that result.
void TakeRecordedResult(const char* tagValue);
// The side that gives up loses.
void ResignSide(int side);
// Side's clock ran out: the other side wins, or draws when it has nothing
// but its king.
void FlagFall(int side);
void ClearGameResult();
// Settings changes may clear GAME_OVER in the engine; a decided game stays over.
void KeepGameOver();
// "White wins", "Black wins", "Draw", or null while the game goes on.
const char* OutcomeText();
// "1-0", "0-1", "1/2-1/2", or "*" for a game that goes on.
const char* ResultToken();

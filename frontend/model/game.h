// The game being played, as the front end holds it: one line of moves (with
// what the screen shows of each), one record of how it ended, whose turn it
// is and whether the computer moves, the position shown (review), the hint,
// the shown evaluation, the clocks and the news the screen should tell.
//
// The model draws nothing and reads no input or clock of its own: callers
// pass the time. The engine's board and history always hold the line's
// moves up to the position shown; every change goes through the calls
// below, which keep the two in step.
#pragma once

#include <cstdint>

#include "frontend/model/game_clock.h"
#include "position/position.h"
#include "search/hooks.h"
#include "search/limits.h"

constexpr int LINE_SAN_SIZE = 17;  // a history SAN of 16 bytes and its end
constexpr int32_t NO_CLOCK = -1;
constexpr int32_t NO_SCORE = INT32_MIN;

enum class Outcome : int32_t { NONE = 0, WHITE_WINS, BLACK_WINS, DRAW };

// How the line's end was decided; reason is a static text ("Checkmate").
struct GameResult {
    Outcome outcome;
    const char* reason;
};

struct LineMove {
    Move move;
    char san[LINE_SAN_SIZE];
    float elapsed;    // seconds the move took
    int32_t clockMs;  // the mover's clock after the move; NO_CLOCK without one
    int32_t score;    // White's view, from the search that made the move; NO_SCORE
    char* comment;    // a loaded game's comment, in the PGN reader's store
};

struct Hint {
    bool shown;
    uint64_t key;  // the position it was found for
    Move move;
    int32_t score;  // White's view; NO_SCORE
};

// What the screen should tell next: a new serial is a new message.
struct GameNews {
    char text[MESSAGE_SIZE];
    bool lasting;  // stays until the player's next press or tap
    uint32_t serial;
};

struct Game {
    LineMove line[HISTORY_SIZE];
    int32_t length;
    int32_t shownPly;  // half-moves from the line's start to the position shown
    int32_t shownSide;
    bool loneKing[2];   // in the position shown: the side has nothing but its king
    GameResult result;  // the line's end; NONE while the game goes on
    bool paused;        // every clock and the computer stand
    // The line has just ended in play (not loaded, not resumed): its review
    // is offered once (TakeReviewOffer).
    bool reviewOffer;
    GameClock clock;
    Hint hint;
    GameNews news;
};

// Defined in game.cpp: the one game of the front end.
extern Game game;

// Half-moves from the line's start to the position on the board.
int ShownPly();
// The side to move in the position shown.
int ShownSide();
// True while the board shows a position before the line's last move.
bool Reviewing();
// The result of the position shown: the line's own at its end, none before.
GameResult ShownResult();
bool ShownOver();
// "White wins", "Black wins", "Draw", or null while the game goes on.
const char* OutcomeText(Outcome outcome);
// "1-0", "0-1", "1/2-1/2", or "*".
const char* ResultToken(Outcome outcome);

// Whether the computer moves now: the mode gives it this side, the game
// goes on at the position shown, and nothing holds it (pause).
bool ComputerMoves();
// A person may move a piece now.
bool PersonMoves();

// The clocks start again under the settings' control (before a first move).
void RestartClock(uint32_t nowMs);
// A fresh game from the start position under the settings' clock.
void StartNewGameModel(uint32_t nowMs);
// The engine's game (just loaded) becomes the line; a result its file
// records and the rules do not give is the line's result.
void AdoptLoadedGame(const char* recordedResult, uint32_t nowMs);

enum class MoveVerdict { PLAYED, ILLEGAL, GAME_OVER, GAME_FULL };
// Plays a person's move at the position shown. In review, the line's own
// next move steps forward; another move ends the line there first (ask the
// player before: WouldDropMoves).
MoveVerdict PlayPersonMove(Move move, uint32_t nowMs);
// The later moves a move played at the position shown would drop (0 at the
// line's end or for the line's own next move).
int WouldDropMoves(Move move);

// The limits of the computer's search for the side to move (at the
// settings' strength), and of a hint's (always at full strength).
SearchLimits ComputerLimits();
SearchLimits HintLimits();
// Plays what the computer's search found (nothing when the game ended
// meanwhile, on the flag).
void PlayComputerResult(const SearchResult& result, uint32_t nowMs);
// A hint's search result for the position shown.
void KeepHint(const SearchResult& result);
bool HintSquares(int* from, int* to);
// The score to show for the position on the board: the hint's for it, else
// the search's that made the last move shown; false when none is known.
bool ShownScore(int32_t* white);

// Review: the position after ply half-moves (clamped to the line).
void ReviewTo(int ply, uint32_t nowMs);
// Human vs CPU takes back the person's last move and the reply; Human vs
// Human one half-move.
void TakeBackMove(uint32_t nowMs);
void ResignGame(int side);
void TogglePause(uint32_t nowMs);
// Charges the running clock; true when a flag fell now (the game is then over).
bool ClockTick(uint32_t nowMs);

// True once after the line ended in play, and only for a game of some
// length: the screen then offers to analyse it.
bool TakeReviewOffer();

// Posts news for the screen (printf-style).
void Tell(bool lasting, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "Nf3" or, for a move that is not legal here, "g1-e5".
void MoveName(Move move, char* out, int size);
// "12. Nf3" / "12... Nc6" for the line's move i.
void NumberedSan(int i, char* out, int size);

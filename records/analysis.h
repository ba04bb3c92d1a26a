// Reviewing a played game with the engine: the score of each position, the
// mark each move earns by how much it lowered its side's winning chances,
// and the tallies per side.
//
// A score turns into winning chances on one common scale,
// 2 / (1 + exp(-0.00368208 * cp)) - 1, from -1 (lost) to +1 (won), a mate
// being an end of the scale. A move is judged by how far it lowered the
// mover's chances below those of the position before it: by 0.3 a
// blunder, 0.2 a mistake, 0.1 an inaccuracy. Chances rather than
// centipawns, so that a pawn thrown away in a won position counts for
// little and the same pawn in a balanced one for much.
#pragma once

#include "position/position.h"
#include "search/hooks.h"
#include "search/limits.h"

enum class MoveMark { NONE, INACCURACY, MISTAKE, BLUNDER };
constexpr int MOVE_MARK_COUNT = 4;

// How each mark is written: the suffix a reader knows ("?!"), the PGN
// numeric annotation glyph, and its name (singular, plural).
struct MoveMarkText {
    const char* suffix;
    const char* nag;
    const char* name;
    const char* names;
};
constexpr MoveMarkText moveMarkText[MOVE_MARK_COUNT] = {
    {"", "", "", ""},
    {"?!", "$6", "inaccuracy", "inaccuracies"},
    {"?", "$2", "mistake", "mistakes"},
    {"??", "$4", "blunder", "blunders"},
};

// The loss of winning chances at which each mark begins.
constexpr double INACCURACY_LOSS = 0.1;
constexpr double MISTAKE_LOSS = 0.2;
constexpr double BLUNDER_LOSS = 0.3;

// A score's winning chances for the side it is counted for: -1 to +1, a
// mate score exactly an end.
double WinningChances(int score);
// The mark of a move by mover (WHITE or BLACK), from the scores of the
// positions before and after it, both from White's view.
MoveMark ClassifyMove(int whiteBefore, int whiteAfter, int mover);

// The centipawn loss of a move, for the average per side: how far the
// mover's score fell, each score first held within a pawn count of
// CENTIPAWN_LOSS_CAP (a mate counting as the cap), never below 0.
constexpr int CENTIPAWN_LOSS_CAP = 1000;
int CentipawnLoss(int whiteBefore, int whiteAfter, int mover);

// A position of the game as the engine searched it.
constexpr int REVIEW_LINE_MOVES = 6;
struct PositionReview {
    bool searched;
    int score;      // White's view; a mate score as the search gives it
    bool terminal;  // no legal move: score is the mate or the stalemate
    int depth;      // the deepest completed iteration
    Move best;      // 0: no legal move
    // The line the search expects, best first, with each move's SAN.
    int lineLength;
    Move line[REVIEW_LINE_MOVES];
    char lineSan[REVIEW_LINE_MOVES][SAN_SIZE];
};

// Searches the current position (limits as given, with neither the book
// nor more than one line) and keeps its score, best move and line. The
// position and the game are as they were when it returns. A position
// without a legal move is not searched: it is the mate or the draw it is.
PositionReview ReviewPosition(const SearchLimits& limits);

// The mark of the move played between two searched positions: never one
// for the move the engine itself preferred, nor when either is unsearched.
MoveMark MarkOfMove(const PositionReview& before, const PositionReview& after, Move played,
                    int mover);

// What one side did over a game.
struct SideTally {
    int moves;                   // judged moves
    int marks[MOVE_MARK_COUNT];  // how many of each (marks[0]: unmarked)
    long centipawnLossSum;
    // The average centipawn loss over the judged moves (0 without any).
    int AverageLoss() const { return moves ? int((centipawnLossSum + moves / 2) / moves) : 0; }
};
void CountMove(SideTally& tally, const PositionReview& before, const PositionReview& after,
               Move played, int mover);

// A game's reviews: at[i] the position before the move of history entry i,
// at[count - 1] the position the game ends in (count is the game's
// half-moves and one, or fewer when the review stopped early).
// Large: keep it out of the stack.
struct GameReview {
    int count;
    PositionReview at[HISTORY_SIZE + 1];
};
// Both sides' tallies over the moves of a game's history that the review
// reaches (tally[WHITE], tally[BLACK]).
void TallyGame(const GameReview& review, SideTally tally[2]);
// The side that made history entry i's move.
inline int MoverAt(int i) { return (gameStartPly + i) % 2 == 0 ? WHITE : BLACK; }

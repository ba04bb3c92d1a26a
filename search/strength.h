// Playing strength: levels a player can choose and beat.
//
// A level weakens the search the way a weaker player is weaker: it looks
// fewer moves ahead and follows fewer captures to their end (so tactics two
// or three moves deep escape it), it misjudges positions by a margin that
// grows as the level falls, and now and then it slips and likes a worse move
// than the one it should play. What any player of the level would do stays
// certain: it takes material left free, recaptures, mates when it sees the
// mate, and it defends with more care when it is behind instead of giving
// up. Full strength is the plain search, node for node.
//
// A level is named by its rating as measured: the full strength's rating
// on Stockfish's UCI_Elo scale less the differences measured step by step
// between the levels, rounded to 50 (docs/benchmarks.md gives the games
// and their uncertainty). The table's last row is the full strength.
#pragma once

#include <cstdint>

#include "position/position.h"

// The rating that asks for the full strength: no weakening at all.
constexpr int FULL_STRENGTH = 0;

struct StrengthLevel {
    int elo;              // its rating on the ladder; FULL_STRENGTH for the last row
    const char* name;     // what a player reads in a menu
    int depth;            // deepest iteration (0: as the limits say)
    int deeperPerMille;   // chance a move that it looks a ply further
    int captureSight;     // plies of captures followed past the last iteration's moves (0: all)
    unsigned long nodes;  // most nodes a move (0: as the limits say)
    int candidates;       // best root moves it weighs against each other
    int misjudgement;     // centipawns: the spread of its error on each candidate
    int slipPerMille;     // chance a move that it slips
    int largestSlip;      // centipawns: the most a slip or a misjudgement may cost
    int obviousGain;      // a capture winning at least this much is never missed
};

// From the weakest up.
constexpr StrengthLevel STRENGTH_LEVELS[] = {
    // Looks one move ahead (on one move in three at the reply too) and
    // follows only its own capture: like a player who knows the moves and
    // little more, it often misses what the reply takes (a piece left en
    // prise, a defended pawn its queen grabs), and it misjudges freely.
    // Still takes a free piece and recaptures.
    {250, "Beginner 250", 1, 300, 1, 4000, 8, 400, 600, 1200, 300},
    // Sees the reply's captures and, on one move in three, the reply itself;
    // still misjudges and slips often.
    {450, "Beginner 450", 1, 300, 2, 4000, 8, 175, 350, 550, 300},
    // Every other move or so looks at the opponent's answer too.
    {550, "Novice 550", 1, 500, 0, 8000, 8, 150, 250, 450, 300},
    // Sees its opponent's answer; still careless.
    {750, "Casual 750", 2, 0, 3, 16000, 8, 150, 250, 500, 200},
    {900, "Casual 900", 2, 0, 0, 32000, 7, 90, 120, 350, 200},
    // Every other move or so sees a move further, the start of a plan.
    {1050, "Club 1050", 2, 500, 0, 64000, 6, 80, 100, 300, 100},
    {1250, "Club 1250", 3, 0, 0, 120000, 6, 60, 70, 250, 100},
    // Three plies and, on about every other move, four.
    {1550, "Strong 1550", 3, 500, 0, 200000, 5, 40, 30, 200, 100},
    // Five plies, few and small mistakes.
    {1750, "Strong 1750", 5, 0, 0, 500000, 4, 25, 15, 150, 100},
    {FULL_STRENGTH, "Full", 0, 0, 0, 0, 1, 0, 0, 0, 0},
};
constexpr int STRENGTH_LEVEL_COUNT = int(sizeof STRENGTH_LEVELS / sizeof STRENGTH_LEVELS[0]);
constexpr int WEAKEST_ELO = STRENGTH_LEVELS[0].elo;
// The full strength's rating on Stockfish's UCI_Elo scale, estimated from
// games against it (docs/benchmarks.md): UCI_Elo and xboard's spin reach
// up to it.
constexpr int FULL_STRENGTH_ELO = 2000;

// The level a rating asks for: the row whose rating is nearest (the lower
// one between two; the full strength's counts as FULL_STRENGTH_ELO), the
// weakest below it, full strength for FULL_STRENGTH.
const StrengthLevel& LevelForElo(int elo);
// Its index in STRENGTH_LEVELS.
int LevelIndex(int elo);
// The level's rating for a game's tag: "1200", or for full strength the
// estimate's rating; into out (at least 8 characters).
void StrengthTagText(int elo, char* out, int size);
// True when elo weakens the search at all.
bool IsWeakened(int elo);

// The player's chosen strength for the engine's own games (a rating;
// FULL_STRENGTH: none), and the seed setting: with seedFixed every level's
// choices repeat exactly for that seed; otherwise each game draws its own.
// Defined in strength.cpp.
extern int playingStrength;
extern bool strengthSeedFixed;
extern uint64_t strengthSeed;
// The seed the running game's choices use: the fixed one, or the one drawn
// for this game.
uint64_t GameStrengthSeed();
// Draws a new game's seed from the clock (the fixed seed, when set, stays).
void DrawGameStrengthSeed();

// The deepest iteration the level searches this move to: its depth, or a
// ply more now and then, drawn from seed and the position.
int LevelDepth(const StrengthLevel& level, uint64_t seed);

// One root move as the last completed iteration scored it.
struct Candidate {
    Move move;
    int score;
};
// What a weakened search plays among its candidates (the best first, as the
// search ordered them), with the root position on the board. seed makes the
// choice; the same seed, position and candidates give the same move.
Move ChooseAtLevel(const StrengthLevel& level, const Candidate* candidates, int count,
                   uint64_t seed);

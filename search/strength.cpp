#include "search/strength.h"

#include <chrono>
#include <cstdio>

#include "search/movepick.h"
#include "search/score.h"

int playingStrength = FULL_STRENGTH;
bool strengthSeedFixed = false;
uint64_t strengthSeed = 0;
static uint64_t gameSeed = 0x2545F4914F6CDD1DULL;

// Behind by this much, a player of any level plays with more care: fewer
// and smaller mistakes, never a piece thrown after the game.
static constexpr int BEHIND_MARGIN = 200;

// The rating a row stands for: the full strength's is the estimate's.
static int RowElo(int row) {
    return STRENGTH_LEVELS[row].elo == FULL_STRENGTH ? FULL_STRENGTH_ELO : STRENGTH_LEVELS[row].elo;
}

int LevelIndex(int elo) {
    const int last = STRENGTH_LEVEL_COUNT - 1;
    if (elo == FULL_STRENGTH) return last;
    int best = 0;
    for (int i = 1; i <= last; i++) {
        const int gap = elo > RowElo(i) ? elo - RowElo(i) : RowElo(i) - elo;
        const int bestGap = elo > RowElo(best) ? elo - RowElo(best) : RowElo(best) - elo;
        if (gap < bestGap) best = i;
    }
    return best;
}

bool IsWeakened(int elo) { return LevelIndex(elo) != STRENGTH_LEVEL_COUNT - 1; }

const StrengthLevel& LevelForElo(int elo) { return STRENGTH_LEVELS[LevelIndex(elo)]; }

void StrengthTagText(int elo, char* out, int size) {
    std::snprintf(out, size_t(size), "%d", RowElo(LevelIndex(elo)));
}

uint64_t GameStrengthSeed() { return strengthSeedFixed ? strengthSeed : gameSeed; }

void DrawGameStrengthSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    gameSeed ^= uint64_t(ticks) * 0x9E3779B97F4A7C15ULL;
}

// SplitMix64: small, fast, and the same numbers on every machine.
static uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Uniform in 0..range-1 (0 when range is not positive).
static int RandomBelow(uint64_t& state, int range) {
    return range > 0 ? int(NextRandom(state) % uint64_t(range)) : 0;
}

// An error of at most spread either way, small errors likelier than large.
static int Misjudge(uint64_t& state, int spread) {
    if (spread <= 0) return 0;
    return RandomBelow(state, spread + 1) + RandomBelow(state, spread + 1) - spread;
}

// Each position and game has its own draws, repeatable from the seed; salt
// keeps one kind of draw apart from another.
static uint64_t DrawState(uint64_t seed, uint64_t salt) {
    return seed ^ hashKey ^ (uint64_t(historyTop + 1) << 48) ^ salt;
}

int LevelDepth(const StrengthLevel& level, uint64_t seed) {
    uint64_t state = DrawState(seed, 0x5DEECE66DULL);
    return level.depth + (RandomBelow(state, 1000) < level.deeperPerMille ? 1 : 0);
}

static bool IsCapture(Move move) { return (move & MOVE_CAPTURED_MASK) != 0; }

// The capture of the man that has just taken one of ours, on its square.
static bool IsRecapture(Move move) {
    if (historyTop < 0 || !IsCapture(move)) return false;
    const Move last = gameHistory[historyTop].move;
    return IsCapture(last) && (last & MOVE_TO_MASK) == (move & MOVE_TO_MASK);
}

Move ChooseAtLevel(const StrengthLevel& level, const Candidate* candidates, int count,
                   uint64_t seed) {
    if (count <= 0) return 0;
    const Candidate& best = candidates[0];
    if (count == 1 || level.elo == FULL_STRENGTH) return best.move;
    // What no player of the level misses: a mate it has seen, material
    // left free, the recapture.
    if (best.score > MATE_BOUND) return best.move;
    if (IsCapture(best.move) && (ExchangeValue(best.move) >= level.obviousGain ||
                                 (IsRecapture(best.move) && ExchangeValue(best.move) >= 0)))
        return best.move;

    uint64_t state = DrawState(seed, 0);
    const bool behind = best.score < -BEHIND_MARGIN;
    const int spread = behind ? level.misjudgement / 2 : level.misjudgement;
    const int largest = behind ? level.largestSlip / 2 : level.largestSlip;
    const int slipChance = behind ? level.slipPerMille / 2 : level.slipPerMille;
    const int slipped =
        RandomBelow(state, 1000) < slipChance ? 1 + RandomBelow(state, count - 1) : 0;

    Move chosen = best.move;
    int chosenValue = best.score + Misjudge(state, spread);
    for (int i = 1; i < count; i++) {
        const Candidate& c = candidates[i];
        const int value = c.score + Misjudge(state, spread) +
                          (i == slipped ? RandomBelow(state, largest + 1) : 0);
        // A loss it would see at once, or a mate against it, is never played.
        if (c.score < -MATE_BOUND || best.score - c.score > largest) continue;
        if (value > chosenValue) {
            chosen = c.move;
            chosenValue = value;
        }
    }
    return chosen;
}

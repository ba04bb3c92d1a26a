// The engine's playing strength: the console's "strength" command and the
// setting the protocols' options share.
#include <cstdio>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "search/flags.h"
#include "search/strength.h"

// Seeds a player may type or an interface send; 0 is no fixed seed.
static constexpr long long MAX_STRENGTH_SEED = 2147483647;

// Accepts FULL_STRENGTH or an Elo from WEAKEST_ELO to FULL_STRENGTH_ELO; a weakened Elo is snapped
// to the elo of the level LevelForElo picks, and any other accepted value becomes FULL_STRENGTH. A
// false return leaves playingStrength unchanged.
bool SetPlayingStrength(long long elo) {
    if (elo != FULL_STRENGTH && (elo < WEAKEST_ELO || elo > FULL_STRENGTH_ELO)) return false;
    playingStrength = IsWeakened(int(elo)) ? LevelForElo(int(elo)).elo : FULL_STRENGTH;
    return true;
}

// Seed 0 means a new seed each game: strengthSeedFixed goes false while strengthSeed is stored as
// 0. An out-of-range seed changes nothing.
bool SetStrengthSeed(long long seed) {
    if (seed < 0 || seed > MAX_STRENGTH_SEED) return false;
    strengthSeedFixed = seed != 0;
    strengthSeed = uint64_t(seed);
    return true;
}

// The top of the seed range, used by the xboard Seed option's spin and by its ReadNumber bound.
long long StrengthSeedLimit() { return MAX_STRENGTH_SEED; }

static void ShowStrength() {
    // The full level's elo is the FULL_STRENGTH marker, not a rating, so FULL_STRENGTH_ELO is
    // printed in its place.
    const StrengthLevel& level = LevelForElo(playingStrength);
    if (level.elo == FULL_STRENGTH)
        std::printf("Strength: %s (about %d)", level.name, FULL_STRENGTH_ELO);
    else
        std::printf("Strength: %s", level.name);
    if (strengthSeedFixed)
        std::printf(", seed %llu\n", static_cast<unsigned long long>(strengthSeed));
    else
        std::printf(", seed new each game\n");
}

// The level as a change sets it; an interface that sends the command
// (GNOME Chess's levels) reads no reply.
static void AcknowledgeStrength() {
    if (!TestEngineFlag(XBOARD)) ShowStrength();
}

static void PrintLevels() {
    for (const StrengthLevel& level : STRENGTH_LEVELS)
        std::printf("  %-14s strength %d\n", level.name,
                    level.elo == FULL_STRENGTH ? FULL_STRENGTH_ELO : level.elo);
}

void CmdStrength() {
    const char* operand = inputToken[1];
    long long value = 0;
    // An empty operand only reports the current level and seed.
    if (!*operand) {
        ShowStrength();
    } else if (MatchWord(operand, "levels")) {
        PrintLevels();
    } else if (MatchWord(operand, "full")) {
        SetPlayingStrength(FULL_STRENGTH);
        AcknowledgeStrength();
    } else if (MatchWord(operand, "seed")) {
        const char* seed = inputToken[2];
        // Both 0 and random clear the fixed seed; ReadNumber with the range 0 to 0 accepts only 0,
        // so any other number falls through to the next branch.
        if (MatchWord(seed, "random") || (ReadNumber(seed, 0, 0, &value))) {
            SetStrengthSeed(0);
            AcknowledgeStrength();
        } else if (ReadNumber(seed, 1, MAX_STRENGTH_SEED, &value)) {
            SetStrengthSeed(value);
            AcknowledgeStrength();
        } else {
            std::printf(TestEngineFlag(XBOARD)
                            ? "Error (strength seed must be 0 to %lld): %s\n"
                            : "Strength seed must be 1 to %lld, or 0 or random for a new one "
                              "each game, not %s\n",
                        MAX_STRENGTH_SEED, seed);
        }
    } else if (ReadNumber(operand, WEAKEST_ELO, FULL_STRENGTH_ELO, &value)) {
        SetPlayingStrength(value);
        AcknowledgeStrength();
    } else {
        if (TestEngineFlag(XBOARD))
            std::printf("Error (strength must be %d to %d or full): %s\n", WEAKEST_ELO,
                        FULL_STRENGTH_ELO, operand);
        else
            std::printf(
                "Strength must be %d to %d (%d or full: full strength), or levels or "
                "seed N, not %s\n",
                WEAKEST_ELO, FULL_STRENGTH_ELO, FULL_STRENGTH_ELO, operand);
    }
    // Flushed on every path, so an error line reaches an interface on a pipe at once.
    std::fflush(stdout);
}

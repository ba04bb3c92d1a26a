// Playing strength: what every level must still do (take what is free,
// recapture, mate, keep its queen when behind), that lower levels think
// less and vary, that a seed repeats a level's choices, and how ratings
// map onto the levels.
#include <set>
#include <string>

#include "search/game_limits.h"
#include "search_fixture.h"
#include "search/strength.h"

namespace {

class StrengthTest : public SearchTest {
   protected:
    static SearchLimits AtLevel(int elo, uint64_t seed) {
        SearchLimits limits;
        limits.moveTime = 5;
        limits.moveTimeIsHard = true;
        limits.strength = elo;
        limits.seed = seed;
        return limits;
    }
};

constexpr uint64_t SEEDS = 12;

// The moves every player of the level makes, whatever the seed (a rating
// stands for the level nearest it): the move
// must land on the square named (any piece, any origin, when from is "").
TEST_F(StrengthTest, EveryLevelMakesTheMovesItsPlayersWouldNotMiss) {
    struct Case {
        const char* what;
        int elo;
        const char* fen;
        std::initializer_list<const char*> moves;  // played before the search
        const char* from;                          // "" for any origin
        const char* to;                            // "" for any destination
    };
    const Case cases[] = {
        {"takes a hanging queen",
         250,
         "rnb1kbnr/pppp1ppp/8/4q3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1",
         {},
         "f3",
         "e5"},
        {"takes a rook left free", 600, "r3k3/8/8/8/8/5B2/6PP/6K1 w - - 0 1", {}, "f3", "a8"},
        {"mates in one", 1200, "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", {}, "a1", "a8"},
        {"mates in one, the queen's", 800, "k7/8/1K6/8/8/8/8/7Q w - - 0 1", {}, "h1", ""},
        {"recaptures the bishop",
         1200,
         "r1bqkb1r/pppp1ppp/2n2n2/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 1",
         {"b5c6"},
         "",
         "c6"},
        {"recaptures a pawn",
         250,
         "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
         {"e4d5"},
         "",
         "d5"},
        // A rook down with its queen attacked by a pawn: it does not let the
        // queen go after the rook. (The beginner, who follows only its own
        // captures, sometimes does, as beginners do.)
        {"keeps its queen when behind", 600, "4k3/8/8/3q4/4P3/8/8/R2QK3 b - - 0 1", {}, "d5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint64_t seed = 1; seed <= SEEDS; seed++) {
            Position(c.fen);
            Play(c.moves);
            const SearchResult result = ThinkChecked(AtLevel(c.elo, seed));
            const std::string move = MoveToCoordinates(result.best);
            if (*c.from) {
                EXPECT_EQ(move.substr(0, 2), c.from) << "seed " << seed << ": " << move;
            }
            if (*c.to) {
                EXPECT_EQ(move.substr(2, 2), c.to) << "seed " << seed << ": " << move;
            }
        }
    }
}

// A beginner's answers are quick and shallow, and they vary from game to
// game; the same seed plays the same move again.
TEST_F(StrengthTest, LowLevelsThinkLittleVaryAndRepeatFromASeed) {
    const char* middlegame = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 1";
    std::set<Move> chosen;
    for (uint64_t seed = 1; seed <= SEEDS; seed++) {
        Position(middlegame);
        const SearchResult first = ThinkChecked(AtLevel(WEAKEST_ELO, seed));
        EXPECT_LE(first.depth, STRENGTH_LEVELS[0].depth + 1);
        // The budget lets the last line searched finish: a little slack.
        EXPECT_LE(first.nodes, 2 * STRENGTH_LEVELS[0].nodes);
        chosen.insert(first.best);
        Position(middlegame);
        EXPECT_EQ(ThinkChecked(AtLevel(WEAKEST_ELO, seed)).best, first.best) << "seed " << seed;
    }
    EXPECT_GE(chosen.size(), 3u) << "a beginner plays more than one or two moves here";

    // Full strength ignores the seed: the plain search's one move.
    std::set<Move> full;
    for (uint64_t seed = 1; seed <= 3; seed++) {
        Position(middlegame);
        SearchLimits limits = AtDepth(4);
        limits.seed = seed;
        full.insert(ThinkChecked(limits).best);
    }
    EXPECT_EQ(full.size(), 1u);
}

// Each level searches no deeper than its row (a ply more when it looks
// further now and then) and a higher level never searches less than the
// one below it (in this position, on one seed).
TEST_F(StrengthTest, HigherLevelsLookFurther) {
    const char* position =
        "r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1 w - - 0 1";
    int lastDepth = 0;
    for (int i = 0; i + 1 < STRENGTH_LEVEL_COUNT; i++) {
        Position(position);
        const SearchResult result = ThinkChecked(AtLevel(STRENGTH_LEVELS[i].elo, 7));
        SCOPED_TRACE(STRENGTH_LEVELS[i].name);
        const StrengthLevel& level = STRENGTH_LEVELS[i];
        EXPECT_LE(result.depth, level.depth + (level.deeperPerMille > 0 ? 1 : 0));
        EXPECT_GE(result.depth, lastDepth);
        lastDepth = result.depth;
    }
}

TEST(StrengthLevels, RatingsMapOntoTheNearestLevel) {
    struct Case {
        int elo;
        int level;  // the row's rating; FULL_STRENGTH for full strength
    };
    const int second = STRENGTH_LEVELS[1].elo;
    const int halfway = (WEAKEST_ELO + second) / 2;
    const Case cases[] = {
        {FULL_STRENGTH, FULL_STRENGTH},
        {WEAKEST_ELO, WEAKEST_ELO},
        {1, WEAKEST_ELO},
        {halfway - 1, WEAKEST_ELO},
        {halfway, (WEAKEST_ELO + second) % 2 ? second : WEAKEST_ELO},  // between two: the lower
        {halfway + 1, second},
        {second, second},
        {FULL_STRENGTH_ELO, FULL_STRENGTH},
        {FULL_STRENGTH_ELO + 500, FULL_STRENGTH},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelForElo(c.elo).elo, c.level) << c.elo;
        EXPECT_EQ(IsWeakened(c.elo), c.level != FULL_STRENGTH) << c.elo;
    }
    // Ratings rise from the weakest up to the full strength, each row
    // looking no less far than the one below.
    for (int i = 1; i + 1 < STRENGTH_LEVEL_COUNT; i++) {
        EXPECT_GT(STRENGTH_LEVELS[i].elo, STRENGTH_LEVELS[i - 1].elo);
        EXPECT_GE(STRENGTH_LEVELS[i].depth, STRENGTH_LEVELS[i - 1].depth);
    }
    EXPECT_LT(STRENGTH_LEVELS[STRENGTH_LEVEL_COUNT - 2].elo, FULL_STRENGTH_ELO);
    char tag[16];
    StrengthTagText(second + 1, tag, sizeof tag);
    EXPECT_EQ(std::string(tag), std::to_string(second));
    StrengthTagText(FULL_STRENGTH, tag, sizeof tag);
    EXPECT_EQ(std::string(tag), std::to_string(FULL_STRENGTH_ELO));
}

// A game's limits carry the player's level and the game's seed; a hint's
// are at full strength; a fixed seed holds across games, the default not.
TEST_F(StrengthTest, GameLimitsCarryTheLevelAndTheSeed) {
    const int savedStrength = playingStrength;
    const bool savedFixed = strengthSeedFixed;
    playingStrength = 800;
    strengthSeedFixed = false;
    const uint64_t before = GameLimits(WHITE).seed;
    ClearGameState();
    EXPECT_NE(GameLimits(WHITE).seed, before) << "each game draws its own seed";
    EXPECT_EQ(GameLimits(WHITE).strength, 800);
    EXPECT_EQ(FullStrengthLimits(WHITE).strength, FULL_STRENGTH);
    strengthSeedFixed = true;
    strengthSeed = 42;
    ClearGameState();
    EXPECT_EQ(GameLimits(BLACK).seed, 42u);
    playingStrength = savedStrength;
    strengthSeedFixed = savedFixed;
}

}  // namespace

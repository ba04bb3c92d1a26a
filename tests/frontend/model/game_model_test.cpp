// The game model alone: no platform, no pixels. Whose turn it is, review and
// the one line, the result record, the clocks and the computer's limits,
// the shown score, and the resume file that keeps a game across any exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/model/game.h"
#include "frontend/model/game_files.h"
#include "frontend/model/settings.h"
#include "position/movegen.h"
#include "position/position.h"
#include "records/pgn.h"
#include "search/score.h"
#include "search/strength.h"
#include "tests/support/engine_reset.h"

namespace {

// A move by its squares ("e2e4"), as legal here (with its flags).
Move Legal(const char* text) {
    const int from = (text[0] - 'a') + 8 * (text[1] - '1');
    const int to = (text[2] - 'a') + 8 * (text[3] - '1');
    const int count = GenerateLegalMoves(1);
    for (int i = 0; i < count; ++i) {
        const Move m = moveListStart[1][i].move;
        if (MoveFrom(m) == from && MoveTo(m) == to) return m;
    }
    return MakeMove(from, to);
}

struct GameModelTest : ::testing::Test {
    uint32_t now = 5000;
    void SetUp() override {
        StartEngine();
        settings = DefaultSettings(1);
        settings.book = 0;
        settings.searchDepth = 2;
        ApplySettingsToEngine(settings);
        StartNewGameModel(now);
    }
    void Play(std::initializer_list<const char*> moves) {
        for (const char* m : moves)
            ASSERT_EQ(PlayPersonMove(Legal(m), now), MoveVerdict::PLAYED) << m;
    }
};

TEST_F(GameModelTest, WhetherTheComputerMovesFollowsModeSideReviewPauseAndEnd) {
    struct Case {
        int mode, player;
        int plies;  // half-moves played (by persons) before asking
        bool review, paused;
        bool computer, person;
    } cases[] = {
        {MODE_HUMAN_CPU, WHITE, 0, false, false, false, true},
        {MODE_HUMAN_CPU, BLACK, 0, false, false, true, false},
        {MODE_HUMAN_CPU, WHITE, 1, false, false, true, false},
        {MODE_HUMAN_CPU, WHITE, 1, false, true, false, false},
        {MODE_HUMAN_CPU, WHITE, 2, true, false, false, false},
        {MODE_HUMAN_HUMAN, WHITE, 1, false, false, false, true},
        {MODE_CPU_CPU, WHITE, 0, false, false, true, false},
        {MODE_CPU_CPU, WHITE, 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        settings.gameMode = MODE_HUMAN_HUMAN;
        const char* moves[] = {"e2e4", "e7e5"};
        for (int i = 0; i < c.plies; ++i) Play({moves[i]});
        settings.gameMode = c.mode;
        settings.playerColor = c.player;
        if (c.review) ReviewTo(ShownPly() - 1, now);
        if (c.paused) TogglePause(now);
        EXPECT_EQ(ComputerMoves(), c.computer) << c.mode << " " << c.plies;
        // In review the person's side is on move again and may play on.
        if (!c.review) {
            EXPECT_EQ(PersonMoves(), c.person && !c.paused) << c.mode << " " << c.plies;
        }
    }
    // A decided game: nobody moves.
    SetUp();
    settings.gameMode = MODE_HUMAN_HUMAN;
    Play({"f2f3", "e7e5", "g2g4", "d8h4"});
    EXPECT_EQ(game.result.outcome, Outcome::BLACK_WINS);
    EXPECT_STREQ(game.result.reason, "Checkmate");
    EXPECT_FALSE(ComputerMoves());
    EXPECT_FALSE(PersonMoves());
    EXPECT_EQ(PlayPersonMove(Legal("a2a3"), now), MoveVerdict::GAME_OVER);
}

TEST_F(GameModelTest, ReviewKeepsTheLineAndOneResultUntilAnotherMoveEndsIt) {
    settings.gameMode = MODE_HUMAN_HUMAN;
    Play({"f2f3", "e7e5", "g2g4", "d8h4"});
    ASSERT_TRUE(ShownOver());
    ReviewTo(2, now);
    EXPECT_TRUE(Reviewing());
    EXPECT_FALSE(ShownOver());  // the mate is not on the board
    EXPECT_EQ(game.length, 4);
    // The line's own next move only steps forward: nothing dropped.
    EXPECT_EQ(WouldDropMoves(Legal("g2g4")), 0);
    Play({"g2g4"});
    EXPECT_EQ(game.length, 4);
    EXPECT_EQ(ShownPly(), 3);
    ReviewTo(4, now);
    EXPECT_EQ(game.result.outcome, Outcome::BLACK_WINS);  // back at the end, still mate
    // Another move drops the later ones and the result with them.
    ReviewTo(2, now);
    EXPECT_EQ(WouldDropMoves(Legal("d2d4")), 2);
    Play({"d2d4"});
    EXPECT_EQ(game.length, 3);
    EXPECT_FALSE(Reviewing());
    EXPECT_EQ(game.result.outcome, Outcome::NONE);
    EXPECT_STREQ(game.line[2].san, "d4");
    // An illegal move changes nothing and says so in the move list's notation.
    EXPECT_EQ(PlayPersonMove(MakeMove(12, 36), now), MoveVerdict::ILLEGAL);  // e2e5
    EXPECT_STREQ(game.news.text, "Illegal move e2-e5");
    EXPECT_EQ(game.length, 3);
}

TEST_F(GameModelTest, ClocksChargeTheSideToMoveStopInReviewAndPauseAndFallOnce) {
    settings.gameMode = MODE_HUMAN_HUMAN;
    settings.timeControl = ParseTimeControl("3+2");
    StartNewGameModel(now);
    ASSERT_TRUE(ClockOn());
    ClockTick(now += 4000);
    EXPECT_EQ(ClockRemaining(WHITE), 180000 - 4000);
    Play({"e2e4"});
    EXPECT_EQ(game.line[0].clockMs, 180000 - 4000 + 2000);
    EXPECT_EQ(ClockRemaining(BLACK), 180000);
    // Pause: no clock runs.
    TogglePause(now);
    ClockTick(now += 60000);
    EXPECT_EQ(ClockRemaining(BLACK), 180000);
    TogglePause(now);
    ClockTick(now += 1000);
    EXPECT_EQ(ClockRemaining(BLACK), 179000);
    // Review stands the clock; back at the end the turn goes on where it was.
    ReviewTo(0, now);
    ClockTick(now += 30000);
    ReviewTo(1, now);
    ClockTick(now);
    EXPECT_EQ(ClockRemaining(BLACK), 179000);
    // The flag: Black loses once, and the clock stops there.
    EXPECT_TRUE(ClockTick(now += 179000));
    EXPECT_EQ(game.result.outcome, Outcome::WHITE_WINS);
    EXPECT_STREQ(game.result.reason, "Black lost on time");
    EXPECT_FALSE(ClockTick(now += 5000));
    // The computer's limits carry both clocks and the increment.
    StartNewGameModel(now);
    const SearchLimits limits = ComputerLimits();
    EXPECT_TRUE(limits.clock);
    EXPECT_EQ(limits.depth, 0);
    EXPECT_FLOAT_EQ(limits.time[WHITE], 180.0f);
    EXPECT_FLOAT_EQ(limits.increment[BLACK], 2.0f);
    EXPECT_EQ(limits.movesToGo, 0);
    // The computer plays at the chosen level; a hint always at full strength.
    settings.strength = 1050;
    ApplySettingsToEngine(settings);
    EXPECT_EQ(ComputerLimits().strength, 1050);
    EXPECT_EQ(HintLimits().strength, FULL_STRENGTH);
    settings.strength = FULL_STRENGTH;
    ApplySettingsToEngine(settings);
}

TEST_F(GameModelTest, TheShownScoreIsTheSearchsOwnFromWhitesSideAndNoneWithoutOne) {
    settings.gameMode = MODE_CPU_CPU;
    SearchResult found;
    found.best = Legal("e2e4");
    found.score = 35;
    found.scoreKnown = true;
    PlayComputerResult(found, now);
    int32_t white = 0;
    ASSERT_TRUE(ShownScore(&white));
    EXPECT_EQ(white, 35);
    found.best = Legal("e7e5");
    found.score = 120;  // Black's view: good for Black
    PlayComputerResult(found, now);
    ASSERT_TRUE(ShownScore(&white));
    EXPECT_EQ(white, -120);
    // A book move carries none; review shows each move's own.
    found.best = Legal("g1f3");
    found.scoreKnown = false;
    PlayComputerResult(found, now);
    EXPECT_FALSE(ShownScore(&white));
    ReviewTo(1, now);
    ASSERT_TRUE(ShownScore(&white));
    EXPECT_EQ(white, 35);
}

TEST_F(GameModelTest, TheResumeFileKeepsMovesSettingsReviewPointClocksAndResult) {
    char folder[] = "/tmp/kestrel_resume_XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string path = std::string(folder) + "/resume.pgn";
    settings.gameMode = MODE_HUMAN_CPU;
    settings.playerColor = BLACK;
    settings.sideColor = 1;
    settings.searchDepth = 5;
    settings.timeControl = ParseTimeControl("5+0");
    std::snprintf(settings.fileName, sizeof settings.fileName, "a;b\"c%%.pgn");
    StartNewGameModel(now);
    Play({"d2d4"});
    ClockTick(now += 2500);
    Play({"g8f6", "c2c4"});
    ReviewTo(2, now);
    const int32_t blackClock = game.line[1].clockMs;
    ASSERT_TRUE(SaveResume(path.c_str()));

    // Another session: other settings, a fresh game.
    settings = DefaultSettings(1);
    StartNewGameModel(now);
    ASSERT_TRUE(LoadResume(path.c_str(), now));
    EXPECT_EQ(settings.gameMode, MODE_HUMAN_CPU);
    EXPECT_EQ(settings.playerColor, BLACK);
    EXPECT_EQ(settings.sideColor, 1);
    EXPECT_EQ(settings.searchDepth, 5);
    EXPECT_STREQ(settings.fileName, "a;b\"c%.pgn");
    EXPECT_EQ(game.length, 3);
    EXPECT_EQ(ShownPly(), 2);
    EXPECT_STREQ(game.line[2].san, "c4");
    EXPECT_TRUE(ClockOn());
    EXPECT_NEAR(game.line[1].clockMs, blackClock, 100);
    EXPECT_EQ(game.line[1].comment, nullptr);  // the clock note is not kept as a comment

    // A resignation is not in the position: the file's state says it.
    ResignGame(WHITE);
    ASSERT_TRUE(SaveResume(path.c_str()));
    StartNewGameModel(now);
    ASSERT_TRUE(LoadResume(path.c_str(), now));
    EXPECT_EQ(game.result.outcome, Outcome::BLACK_WINS);
    EXPECT_STREQ(game.result.reason, "White resigns");

    // No file, or no game in it: nothing changes.
    const std::string missing = std::string(folder) + "/none.pgn";
    EXPECT_FALSE(LoadResume(missing.c_str(), now));
    EXPECT_EQ(game.length, 3);
    std::remove(path.c_str());
    rmdir(folder);
}

TEST_F(GameModelTest, SavedGamesNameThePlayersAndTheComputersLevel) {
    char folder[] = "/tmp/kestrel_names_XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string path = std::string(folder) + "/game.pgn";
    settings.gameMode = MODE_HUMAN_CPU;
    settings.playerColor = WHITE;
    settings.searchDepth = 4;
    std::snprintf(settings.playerName, sizeof settings.playerName, "Ann");
    Play({"e2e4"});
    ASSERT_TRUE(WriteGameFile(path.c_str(), false));
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_TRUE(f);
    std::string text(4096, 0);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    EXPECT_NE(text.find("[White \"Ann\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Black \"Kestrel (depth 4)\"]"), std::string::npos) << text;
    EXPECT_EQ(text.find("BlackElo"), std::string::npos) << text;
    // A chosen level names the computer and gives its rating.
    settings.strength = 1250;
    ASSERT_TRUE(WriteGameFile(path.c_str(), false));
    f = std::fopen(path.c_str(), "r");
    ASSERT_TRUE(f);
    text.assign(4096, 0);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    EXPECT_NE(text.find("[Black \"Kestrel (Club 1250)\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[BlackElo \"1250\"]"), std::string::npos) << text;
    EXPECT_EQ(text.find("KestrelState"), std::string::npos) << text;
    std::remove(path.c_str());
    rmdir(folder);
}

}  // namespace

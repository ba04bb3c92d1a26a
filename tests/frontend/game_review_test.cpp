// "Analyse game" as a player meets it: offered at the game's end or chosen
// in the menu, the review runs through the main loop a position a turn,
// marks the planted blunder in the move list, Select and the list's label
// go to it, it tells the counts and goes into the saved game; a search its
// host stops ends it, keeping what it did.
#include <sys/stat.h>

#include <string>

#include "commands/dispatch.h"
#include "frontend/game_screen.h"
#include "frontend/main_loop.h"
#include "frontend/menu.h"
#include "frontend/model/game.h"
#include "frontend/model/game_review.h"
#include "frontend/move_list.h"
#include "frontend/question.h"
#include "platform/memory_platform.h"
#include "tests/frontend/menu_fixture.h"

namespace {

struct GameReviewTest : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        lineReview = {};  // a review of an earlier test's game
        mkdir("save", 0755);
        Start("chess_game_mode=1\n");
        // Black's third move lets the queen mate.
        for (const char* m : {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"}) {
            ASSERT_TRUE(TypeMove(m)) << m;
        }
        RunGame(100);
    }
    void Analyse() {
        menu.selected = ITEM_ANALYSE;
        Press(JOY_X);
        ASSERT_TRUE(Menu());
    }
    // Turns of the loop until the review ends (each search takes its time).
    void RunReview() {
        for (int turn = 0; turn < 40 && lineReview.running; ++turn) RunGame(20);
    }
};

}  // namespace

TEST_F(GameReviewTest, MarksTheBlunderFindsItFromTheListAndSavesTheReview) {
    // The offer at the game's end declined, the menu's line does the same.
    ASSERT_NE(QuestionText(), nullptr);
    Press(JOY_B);
    RunGame(50);
    EXPECT_EQ(QuestionText(), nullptr);
    EXPECT_FALSE(lineReview.running);
    Analyse();
    RunReview();
    EXPECT_FALSE(lineReview.running);
    EXPECT_EQ(lineReview.result.count, 8);
    EXPECT_EQ(LineMoveMark(5), MoveMark::BLUNDER) << "5... Nf6 allows mate";
    EXPECT_EQ(LineMoveMark(6), MoveMark::NONE) << "the mate itself";
    EXPECT_EQ(std::string(game.news.text).find("White "), 0u) << game.news.text;
    // The list's label goes to the next marked move from the start.
    ReviewTo(0, MemoryClock());
    view.showPanel = true;
    RequestRedraw();
    RunGame(50);
    EXPECT_TRUE(MoveListTap(10, MOVE_LIST_TOP + 4));
    EXPECT_GE(ShownPly(), 1);
    EXPECT_NE(LineMoveMark(ShownPly() - 1), MoveMark::NONE);

    std::snprintf(settings.fileName, sizeof settings.fileName, "reviewed");
    menu.selected = ITEM_SAVE;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    const std::string text = ReadTextFile("save/reviewed.pgn");
    EXPECT_NE(text.find("3... Nf6 $4"), std::string::npos) << text;
    EXPECT_NE(text.find("[%eval "), std::string::npos) << text;
    // A review belongs to its line: a new game shows no marks.
    StartNewGameModel(MemoryClock());
    EXPECT_EQ(LineMoveMark(5), MoveMark::NONE);
}

TEST_F(GameReviewTest, TheGamesEndOffersTheReviewAndSelectStepsThroughTheMarks) {
    // Select before any review says how to get one.
    Press(JOY_B);
    RunGame(50);
    ReviewTo(0, MemoryClock());
    Press(JOY_KEYBOARD);
    RunGame(50);
    EXPECT_EQ(ShownPly(), 0);
    EXPECT_STREQ(game.news.text, "Not analysed: Analyse game in the menu");
    ReviewTo(game.length, MemoryClock());

    // Offered once, at the end of a game played here; X takes it.
    StartNewGameModel(MemoryClock());
    for (const char* m : {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"}) {
        ASSERT_TRUE(TypeMove(m)) << m;
    }
    RunGame(100);
    ASSERT_NE(QuestionText(), nullptr);
    EXPECT_STREQ(QuestionText(), "Checkmate - White wins");
    Press(JOY_X);
    RunGame(50);
    EXPECT_EQ(QuestionText(), nullptr);
    RunReview();
    ASSERT_EQ(LineMoveMark(5), MoveMark::BLUNDER);
    EXPECT_FALSE(TakeReviewOffer()) << "asked once";

    // Select, released alone, goes to the position after the marked move,
    // from the start and again round from past it.
    for (int from : {0, 6, 7}) {
        ReviewTo(from, MemoryClock());
        Press(JOY_KEYBOARD);
        RunGame(50);
        EXPECT_EQ(ShownPly(), 6) << "from " << from;
    }
    // With 4 and 5 it is the quit chord, and moves nothing.
    ReviewTo(0, MemoryClock());
    Hold(JOY_KEYBOARD);
    Hold(JOY_4);
    Let(JOY_4);
    Let(JOY_KEYBOARD);
    RunGame(50);
    EXPECT_EQ(ShownPly(), 0);
}

TEST_F(GameReviewTest, AStoppedSearchEndsTheReviewAndKeepsWhatItDid) {
    StartLineReview();
    const SearchLimits quick = [] {
        SearchLimits l;
        l.depth = 2;
        return l;
    }();
    ASSERT_TRUE(ReviewNextPosition(quick, [] { return false; }));
    ASSERT_TRUE(ReviewNextPosition(quick, [] { return false; }));
    const int shown = ShownPly();
    // The host's poll stopped the third search: its result says too little.
    EXPECT_FALSE(ReviewNextPosition(quick, [] { return true; }));
    EXPECT_FALSE(lineReview.running);
    EXPECT_EQ(lineReview.result.count, 2);
    EXPECT_EQ(game.length, 7);
    EXPECT_EQ(ShownPly(), shown);
    EXPECT_EQ(historyTop + 1, shown) << "the engine's board is back on the position shown";
    char text[64];
    ReviewProgressText(text, sizeof text);
    EXPECT_STREQ(text, "Analysing 2 of 8 [##........]");
}

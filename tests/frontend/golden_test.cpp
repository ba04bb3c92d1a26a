// Rendered game screens compared pixel for pixel with committed pictures.
// KESTREL_UPDATE_GOLDEN=1 rewrites the pictures; a mismatch leaves the
// rendered screen as <name>.actual.png in the run folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "frontend/browser.h"
#include "frontend/draw.h"
#include "frontend/game_screen.h"
#include "frontend/input.h"
#include "frontend/main_loop.h"
#include "frontend/message_strip.h"
#include "frontend/model/game.h"
#include "frontend/model/game_files.h"
#include "frontend/move_entry.h"
#include "frontend/screens.h"
#include "frontend/board_view.h"
#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "platform/image.h"
#include "platform/memory_platform.h"
#include "records/epd.h"
#include "records/pgn.h"
#include "search/hooks.h"
#include "tests/frontend/fixture.h"

namespace {

// Converts the screen's packed pixels into three bytes each (red, green, blue) in row order, the
// layout WritePng is given with three channels.
std::vector<uint8_t> ScreenRgb() {
    std::vector<uint8_t> rgb(SCREEN_WIDTH * SCREEN_HEIGHT * 3);
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
        PixelToRgb(screenPixels[i], &rgb[i * 3], &rgb[i * 3 + 1], &rgb[i * 3 + 2]);
    return rgb;
}

// Only the colour bytes are compared. A mismatch still lets the test go on: the count and the
// first differing pixel go into the failure message, and the rendered screen is written as a
// picture into the current folder.
void ExpectScreenMatches(const std::string& name) {
    std::string golden =
        std::string(KESTREL_SOURCE_DIR) + "/tests/frontend/golden/" + name + ".png";
    std::vector<uint8_t> rgb = ScreenRgb();
    // Only the variable's presence is tested, so any value, even 0, rewrites the committed picture
    // and skips the comparison.
    if (std::getenv("KESTREL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WritePng(golden.c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb.data()));
        return;
    }
    Image* want = LoadImage(golden.c_str());
    ASSERT_NE(want, nullptr) << golden;
    ASSERT_EQ(want->width, SCREEN_WIDTH);
    ASSERT_EQ(want->height, SCREEN_HEIGHT);
    int differing = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
        // The loaded picture has four bytes per pixel and the rendered copy three, hence the two
        // strides; the fourth (alpha) byte is never compared.
        if (std::memcmp(&rgb[i * 3], &want->rgba[i * 4], 3) != 0) {
            // The coordinates are taken from the first differing index only, since the
            // post-increment makes the test true just once.
            if (!differing++) firstX = i % SCREEN_WIDTH, firstY = i / SCREEN_WIDTH;
        }
    }
    FreeImage(want);
    if (differing)
        WritePng((name + ".actual.png").c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb.data());
    EXPECT_EQ(differing, 0) << name << ": first difference at " << firstX << "," << firstY;
}

// Every golden picture is drawn with this skin.cfg, so its red last-move frame is part of each
// one; changing these lines means rewriting the pictures.
struct GoldenTest : ::testing::Test {
    void SetUp() override {
        MakeRunFolder();
        WriteSkin("default");
        WriteTextFile("skins/default/skin.cfg",
                      "# the default colours, but a red last-move frame\n"
                      "last_color=0xE02020\n");
    }
    // A failed ASSERT here returns only from Play, not from the calling test.
    void Play(const char* move) { ASSERT_TRUE(PlayTyped(move)) << move; }
};

TEST_F(GoldenTest, OpeningPositionWithCoordinates) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\n");
    StartGame();
    DrawGameScreen();
    ExpectScreenMatches("opening");
}

TEST_F(GoldenTest, BlackAtTheBottomWithAPickedPieceAndTheLastMove) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\nchess_side_color=1\n");
    StartGame();
    Play("e2e4");
    Play("e7e5");
    // The white king's knight stands at screen column 1, row 0.
    cursor.col[0] = 1;
    cursor.row[0] = 0;
    // Picks up the knight, then moves the cursor two rows down, so the picture holds both the
    // origin highlight and the cursor frame on another square.
    SelectSquare();
    CursorDown();
    CursorDown();
    DrawGameScreen();
    ExpectScreenMatches("black_bottom_picked");
}

TEST_F(GoldenTest, StatusPanelWithMovesAndMessage) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\nchess_show_coord=0\n");
    StartGame();
    Play("e2e4");
    Play("d7d5");
    Play("e4d5");
    // The text mixes multi-byte characters with a long tail, so the picture fixes how the strip
    // draws both.
    SetMessage("Illegal move \xC3\xA9t\xC3\xA9 and a long tail");
    view.showPanel = 1;
    DrawGameScreen();
    ExpectScreenMatches("status_panel");
}

TEST_F(GoldenTest, CheckHintsAndBothSquaresOfTheLastMove) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\n");
    StartGame();
    // After 1. e4 d5 2. Bb5+ black is in check; the c7 pawn picked can block on
    // c6 (a dot) and nowhere else.
    Play("e2e4");
    Play("d7d5");
    Play("f1b5");
    cursor.col[0] = 2;
    cursor.row[0] = 1;
    SelectSquare();
    DrawGameScreen();
    ExpectScreenMatches("check_hints_last_move");
}

TEST_F(GoldenTest, PromotionChooserOverTheBoard) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\n");
    StartGame();
    // White pawn on a7, black rook on b8, kings on a1 and h8; white to move, so a7 takes b8 with
    // promotion.
    ASSERT_EQ(SetupFromEpd("1r5k/P7/8/8/8/8/8/K7 w - -"), 0);
    // a7 takes b8: the chooser opens there and waits; the right move
    // highlights the rook.
    cursor.col[0] = 0;
    cursor.row[0] = 1;
    SelectSquare();
    cursor.col[1] = 1;
    cursor.row[1] = 0;
    SelectSquare();
    // Button 14 moves right in the chooser; running the loop 600 ms lets the press act and the
    // chooser be drawn before the screen is captured.
    MemoryPress(MemoryClock() + 100, 14, 50);
    RunLoopUntil(MemoryClock() + 600);
    ExpectScreenMatches("promotion_chooser");
}

TEST_F(GoldenTest, FileBrowserWithItsTitleFolderAndKeys) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\n");
    StartGame();
    ResetBrowser();
    mkdir("save", 0755);
    mkdir("save/old", 0755);
    WriteTextFile("save/italian.pgn", "1. e4 e5 *\n");
    // The deadline makes RunScreen return while the dialog is still up, leaving its last drawn
    // frame on the screen; quitRequested is cleared afterwards so the rest of the test is not seen
    // as quitting.
    MemoryDeadline(MemoryClock() + 300);
    EXPECT_FALSE(RunScreen([] { OpenLoadDialog(nullptr); }));  // still open when drawn
    MemoryDeadline(0);
    quitRequested = 0;
    ExpectScreenMatches("browser");
}

TEST_F(GoldenTest, MoveListInReviewWithTheShownMoveHighlighted) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\n");
    StartGame();
    ASSERT_TRUE(
        LoadGameFile(KESTREL_SOURCE_DIR "/tests/frontend/data/sixty_moves.pgn", MemoryClock()));
    ReviewTo(45, MemoryClock());  // 23. dxe7 shown, the list scrolled to it
    view.showPanel = 1;
    DrawGameScreen();
    ExpectScreenMatches("move_list_review");
}

TEST_F(GoldenTest, HintSquaresAndTheEvaluationBesideTheBoard) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\nchess_book=0\nchess_search_depth=2\n");
    StartGame();
    ASSERT_EQ(SetupFromEpd("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -"), 0);
    // The game takes over the set-up position before the hint is asked for; one main-loop turn is
    // then enough for the hint to be shown, as the assertion checks.
    AdoptLoadedGame(nullptr, MemoryClock());
    RequestHint();
    MainLoopTurn();
    ASSERT_TRUE(game.hint.shown);
    TakeGameNews();  // the hint's message on the strip, as the next turn shows it
    DrawGameScreen();
    ExpectScreenMatches("hint_and_evaluation");
}

TEST_F(GoldenTest, ClocksOfATimedGame) {
    WriteTextFile("kestrel.cfg", "chess_game_mode=1\nchess_time_control=3+2\n");
    StartGame();
    // The first tick counts 7.3 s while white is to move; after e2e4 the second counts 12 s with
    // black to move, so the two clocks in the picture show different times.
    MemoryAdvance(7300);
    ClockTick(MemoryClock());
    Play("e2e4");
    MemoryAdvance(12000);
    ClockTick(MemoryClock());
    DrawGameScreen();
    ExpectScreenMatches("clocked_game");
}

}  // namespace

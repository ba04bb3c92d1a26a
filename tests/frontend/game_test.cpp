// The game screen, move entry and the game flow, driven through the
// in-memory platform.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "commands/dispatch.h"
#include "frontend/draw.h"
#include "frontend/game_screen.h"
#include "frontend/input.h"
#include "frontend/main_loop.h"
#include "frontend/move_entry.h"
#include "frontend/move_list.h"
#include "frontend/model/game.h"
#include "frontend/board_view.h"
#include "frontend/model/settings.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"
#include "platform/memory_platform.h"
#include "position/notation.h"
#include "position/position.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "search/threads.h"
#include "tests/frontend/fixture.h"

namespace {

struct GameTest : ::testing::Test {
    void SetUp() override {
        MakeRunFolder();
        WriteSkin("default");
    }
    // Starts with a kestrel.cfg holding these lines (a shallow search keeps
    // the computer's moves quick).
    void Start(const std::string& config = "", uint32_t startMs = 1000) {
        WriteTextFile("kestrel.cfg", "chess_search_depth=2\nchess_book=0\n" + config);
        StartGame(startMs);
    }
    void Cursor(int col, int row) {
        cursor.col[cursor.selected] = col;
        cursor.row[cursor.selected] = row;
    }
    // Picks up at (c0, r0) and puts down at (c1, r1); returns the move as
    // the game entered it: the subject of its echo or of its refusal.
    std::string Move(int c0, int r0, int c1, int r1) {
        void (*shown)(const Message&) = messageHook;
        messageHook = RecordMoveSubject;
        entered().clear();
        Cursor(c0, r0);
        SelectSquare();
        Cursor(c1, r1);
        SelectSquare();
        RunScreensDownTo();  // a promotion's chooser
        messageHook = shown;
        return entered();
    }
    static std::string& entered() {
        static std::string text;
        return text;
    }
    static void RecordMoveSubject(const Message& message) {
        if (message.kind == MessageKind::MOVE_ECHO || message.kind == MessageKind::ILLEGAL_MOVE)
            entered() = message.subject;
    }
};

TEST_F(GameTest, OrientationPutsTheChosenColourAtTheBottom) {
    Start();
    EXPECT_EQ(ScreenSquare(0, 0), 56);  // a8
    EXPECT_EQ(ScreenSquare(0, 7), 0);   // a1
    EXPECT_EQ(PieceAt(3, 7), 'Q');      // white queen, fourth from the left
    EXPECT_EQ(PieceAt(4, 7), 'K');
    EXPECT_EQ(PieceAt(4, 6), 'P');
    EXPECT_EQ(PieceAt(3, 0), 'q');
    EXPECT_EQ(PieceAt(4, 4), '.');
    settings.sideColor = 1;
    EXPECT_EQ(ScreenSquare(0, 0), 7);   // h1
    EXPECT_EQ(ScreenSquare(0, 7), 63);  // h8
    EXPECT_EQ(PieceAt(4, 7), 'q');      // black queen, fifth from the left
    EXPECT_EQ(PieceAt(3, 7), 'k');
    EXPECT_EQ(PieceAt(0, 0), 'R');
    EXPECT_EQ(PieceAt(1, 0), 'N');
    EXPECT_EQ(PieceAt(2, 0), 'B');
}

TEST_F(GameTest, MovesAreHandedOverAsCoordinateTextInBothOrientations) {
    Start("chess_game_mode=1\n");
    EXPECT_EQ(Move(4, 6, 4, 4), "e2e4");
    EXPECT_STREQ(messageText, "  1. e2e4");
    EXPECT_EQ(cursor.selected, 0);
    EXPECT_EQ(cursor.col[0], 4);
    EXPECT_EQ(cursor.row[0], 4);
    settings.sideColor = 1;  // black at the bottom: its e-pawn is on column 3
    EXPECT_EQ(Move(3, 6, 3, 4), "e7e5");
    EXPECT_EQ(historyTop, 1);
    EXPECT_EQ(PieceAt(3, 4), 'p');
}

TEST_F(GameTest, PawnsReachingTheLastRankBecomeQueensOnA) {
    Start("chess_game_mode=1\n");
    ASSERT_EQ(SetupFromEpd("k7/4P3/8/8/8/8/8/K7 w - -"), 0);
    MemoryPress(MemoryClock() + 100, 0, 50);  // A in the promotion chooser
    MemoryDeadline(MemoryClock() + 2000);
    EXPECT_EQ(Move(4, 1, 4, 0), "e7e8q");
    MemoryDeadline(0);
    EXPECT_EQ(PieceAt(4, 0), 'Q');
    // Only pawns get the suffix.
    ASSERT_EQ(SetupFromEpd("k7/8/8/8/8/8/8/K6R w - -"), 0);
    EXPECT_EQ(Move(7, 7, 7, 0), "h1h8");
}

TEST_F(GameTest, PickingUpPuttingDownAndRePicking) {
    Start("chess_game_mode=1\n");
    Cursor(4, 4);  // empty square: nothing is picked up
    SelectSquare();
    EXPECT_EQ(cursor.selected, 0);
    Cursor(4, 1);  // a black pawn while white is to move
    SelectSquare();
    EXPECT_EQ(cursor.selected, 0);
    Cursor(4, 6);
    SelectSquare();
    ASSERT_EQ(cursor.selected, 1);
    SelectSquare();  // its own square: put down, no move
    EXPECT_EQ(cursor.selected, 0);
    EXPECT_EQ(historyTop, -1);
    SelectSquare();
    Cursor(6, 7);  // another white piece: the pick moves there
    SelectSquare();
    EXPECT_EQ(cursor.selected, 1);
    EXPECT_EQ(cursor.col[0], 6);
    EXPECT_EQ(cursor.row[0], 7);
    Cursor(6, 4);  // g1g4: illegal
    SelectSquare();
    EXPECT_STREQ(game.news.text, "Illegal move g1-g4");
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(cursor.selected, 0);
    EXPECT_EQ(cursor.col[0], 6);
    EXPECT_EQ(cursor.row[0], 4);
}

TEST_F(GameTest, TakeBackPerMode) {
    struct Case {
        const char* config;
        int movesPlayed;
        int historyAfter;
        const char* message;
    } cases[] = {
        {"chess_game_mode=0\n", 1, 0, "No moves to undo !"},
        {"chess_game_mode=0\n", 2, -1, ""},
        {"chess_game_mode=1\n", 2, 0, ""},
        {"chess_game_mode=2\n", 2, 1, ""},
    };
    const char* moves[] = {"e2e4", "e7e5"};
    for (const Case& c : cases) {
        Start(c.config);
        for (int i = 0; i < c.movesPlayed; ++i) ASSERT_TRUE(PlayTyped(moves[i]));
        TakeRedraw();
        GameButton(BTN_A, false);
        EXPECT_EQ(historyTop, c.historyAfter) << c.config << c.movesPlayed;
        // The moves taken back stay in the line, for review.
        EXPECT_EQ(game.length, c.movesPlayed) << c.config << c.movesPlayed;
        // The refusal, or nothing: what was said of the moves taken back goes.
        EXPECT_STREQ(game.news.text, c.message) << c.config << c.movesPlayed;
        EXPECT_TRUE(TakeRedraw());
    }
}

TEST_F(GameTest, AResignedGameAcceptsNoSelection) {
    Start();
    ResignGame(settings.playerColor);
    Cursor(4, 6);
    SelectSquare();
    EXPECT_EQ(cursor.selected, 0);
    EXPECT_FALSE(ComputerMoves());
}

TEST_F(GameTest, LastMoveFrameFollowsEveryMove) {
    Start("chess_game_mode=1\n");
    int col, row;
    EXPECT_EQ(LastMoveSquare(&col, &row), 0);
    ASSERT_TRUE(PlayTyped("e2e4"));
    ASSERT_EQ(LastMoveSquare(&col, &row), 1);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 4);
    ASSERT_TRUE(PlayTyped("e7e5"));
    ASSERT_EQ(LastMoveSquare(&col, &row), 1);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 3);
    settings.sideColor = 1;
    ASSERT_EQ(LastMoveSquare(&col, &row), 1);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 4);
}

TEST_F(GameTest, ScreenShowsPickCursorAndHidesTheCursorWhileTheComputerThinks) {
    Start("chess_game_mode=1\n");
    Cursor(4, 6);
    SelectSquare();
    Cursor(4, 4);
    DrawGameScreen();
    uint8_t r, g, b;
    PixelAt(40 + 4 * 30 + 2, 6 * 30 + 2, &r, &g, &b);  // inside the origin square
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{208, 208, 0}));
    PixelAt(40 + 4 * 30, 4 * 30 + 10, &r, &g, &b);  // the cursor frame on the destination
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{248, 252, 0}));

    settings.gameMode = MODE_CPU_CPU;  // now the computer is to move: no cursor
    DrawGameScreen();
    PixelAt(40 + 4 * 30 + 1, 4 * 30 + 10, &r, &g, &b);
    EXPECT_NE((std::array<int, 3>{r, g, b}), (std::array<int, 3>{248, 252, 0}));
}

// Rows of the panel's move list hold text of the expected colour.
bool RowHasColour(int y, uint32_t color) {
    for (int yy = y; yy < y + 10; ++yy)
        for (int x = 5; x < 120; ++x)
            if (screenPixels[yy * SCREEN_WIDTH + x] == color) return true;
    return false;
}

TEST_F(GameTest, PanelListsTheMovesByNumberWithTheShownMoveHighlighted) {
    Start("chess_game_mode=1\nchess_show_coord=0\n");
    for (const char* m : {"e2e4", "e7e5", "g1f3"}) ASSERT_TRUE(PlayTyped(m));
    view.showPanel = 1;
    skin.blackColor = MapColor(0, 0, 255);  // the panel's fill
    skin.selectColor = MapColor(255, 0, 255);
    DrawGameScreen();
    const uint32_t white = MapColor(255, 255, 255), black = 0;
    // Rows of full moves below the review buttons: 1. e4 e5, then 2. Nf3.
    const int first = MOVE_LIST_TOP + 14, second = first + MOVE_LIST_ROW_HEIGHT;
    EXPECT_TRUE(RowHasColour(first, white));
    EXPECT_FALSE(RowHasColour(first, skin.selectColor));
    EXPECT_TRUE(RowHasColour(second, skin.selectColor));  // the move on the board
    EXPECT_FALSE(RowHasColour(second + MOVE_LIST_ROW_HEIGHT, skin.selectColor));
    EXPECT_TRUE(RowHasColour(30, black));  // "Black to play"
    // One step back: e5 is shown, Nf3 is a later move, in black.
    ReviewTo(ShownPly() - 1, MemoryClock());
    DrawGameScreen();
    EXPECT_TRUE(RowHasColour(first, skin.selectColor));
    EXPECT_FALSE(RowHasColour(second, skin.selectColor));
    EXPECT_TRUE(RowHasColour(second, black));
    // The panel is not drawn at all when hidden: no white text anywhere.
    view.showPanel = 0;
    DrawGameScreen();
    for (int y = 0; y < 230; y += 10) EXPECT_FALSE(RowHasColour(y, white)) << y;
}

// ---- The main loop ----

TEST_F(GameTest, HeldDirectionRepeatsAfterAFirstDelayThenEveryTwoHundredMilliseconds) {
    Start("chess_game_mode=1\n");
    ASSERT_EQ(cursor.col[0], 0);
    cursor.col[0] = 5;
    MemoryPress(1100, 14, 1000);  // right, held one second
    RunLoopUntil(2300);
    // Acts at once, again after 400 ms, then every 200 ms: four moves in a
    // second, wrapping from column 7 to 0.
    EXPECT_EQ(cursor.col[0], 1);
    // Presses shorter than the first delay move one square.
    for (uint32_t hold : {140u, 180u, 390u}) {
        cursor.col[0] = 0;
        uint32_t at = MemoryClock() + 300;
        MemoryPress(at, 14, hold);
        RunLoopUntil(at + 600);
        EXPECT_EQ(cursor.col[0], 1) << hold;
    }
}

TEST_F(GameTest, FaceButtonsActOncePerPress) {
    Start("chess_game_mode=1\n");
    cursor.col[0] = 4;
    cursor.row[0] = 6;
    MemoryPress(1100, 1, 500);  // X held: picks up once
    RunLoopUntil(1700);
    EXPECT_EQ(cursor.selected, 1);
    MemoryPress(1750, 1, 30);  // a new press: puts the pawn down
    RunLoopUntil(1900);
    EXPECT_EQ(cursor.selected, 0);
    MemoryPress(1790, 1, 20);  // again within 50 ms of that action: contact bounce
    RunLoopUntil(1900);
    EXPECT_EQ(cursor.selected, 0);
    MemoryPress(1950, 1, 30);  // a quick second tap acts
    RunLoopUntil(2100);
    EXPECT_EQ(cursor.selected, 1);
}

TEST_F(GameTest, QuickTapsOfADirectionEachMoveOneSquare) {
    Start("chess_game_mode=1\n");
    cursor.col[0] = 0;
    for (int i = 0; i < 5; ++i) MemoryPress(1100 + 200 * i, 14, 40);  // five taps a second
    RunLoopUntil(2300);
    EXPECT_EQ(cursor.col[0], 5);
}

TEST_F(GameTest, TheComputerAnswersWithoutAKeyPress) {
    Start();
    cursor.col[0] = 4;
    cursor.row[0] = 6;
    MemoryPress(1100, 1, 30);
    MemoryButton(1200, 11, 1);  // up, up
    MemoryButton(1240, 11, 0);
    MemoryButton(1500, 11, 1);
    MemoryButton(1540, 11, 0);
    MemoryPress(1800, 1, 30);
    RunLoopUntil(3000);
    ASSERT_GE(historyTop, 1);
    EXPECT_EQ(std::string(MoveToCoordinates(gameHistory[0].move)), "e2e4");
    EXPECT_EQ(board.sideToMove, WHITE);
    EXPECT_EQ(std::string(messageText).rfind("My move is", 0), 0u) << messageText;
}

// Each computer move takes 100 ms of the memory clock (and stays on screen
// for a second after it); on request, button 3 goes down during one of them
// and stays down for 300 ms.
int thinkingMoves = 0;
int pressThreeOnMove = -1;
void CountThinking(const Message& message) {
    if (message.kind != MessageKind::MOVE_PLAYED) return;
    if (thinkingMoves++ == pressThreeOnMove) MemoryPress(MemoryClock() + 50, 3, 300);
    MemoryAdvance(100);
}

TEST_F(GameTest, ComputerPlaysItselfUntilButtonThreeAndResumesOnIt) {
    Start("chess_game_mode=2\n");
    thinkingMoves = 0;
    pressThreeOnMove = 4;
    messageHook = CountThinking;
    RunLoopUntil(8000);
    messageHook = nullptr;
    // The press during the fifth move pauses the game after that move, for
    // the rest of the eight seconds.
    int paused = historyTop;
    EXPECT_EQ(paused, 4);
    EXPECT_TRUE(game.paused);
    MemoryPress(8100, 3, 50);
    RunLoopUntil(9400);
    EXPECT_GT(historyTop, paused);
}

// The game thinks on the threads its file asks for (the in-memory platform
// has one processor, so without the line one thread), and plays on.
TEST_F(GameTest, TheComputerThinksOnTheThreadsTheFileAsks) {
    Start();
    EXPECT_EQ(settings.searchThreads, 1);
    EXPECT_EQ(searchThreads, 1);
    Start("chess_game_mode=2\nchess_threads=3\n");
    EXPECT_EQ(searchThreads, 3);
    RunLoopUntil(7000);
    EXPECT_GE(historyTop, 4);
    for (int i = 0; i <= historyTop; i++) EXPECT_NE(gameHistory[i].move, 0) << i;
}

TEST_F(GameTest, PanelButtonsToggleAndRepeatWhileHeld) {
    Start("chess_game_mode=1\n");
    MemoryPress(1100, 4, 50);
    RunLoopUntil(1300);
    EXPECT_EQ(view.showPanel, 1);
    MemoryPress(1400, 4, 650);  // acts at 1400, 1805, 2010
    RunLoopUntil(2200);
    EXPECT_EQ(view.showPanel, 0);
}

TEST_F(GameTest, MenuButtonForcesARedraw) {
    Start("chess_game_mode=1\n");
    RunLoopUntil(1100);
    int frames = memoryPresentCount;
    MemoryPress(1200, 8, 50);
    RunLoopUntil(1400);
    EXPECT_GT(memoryPresentCount, frames);
    EXPECT_STREQ(TopScreen()->name, "menu");
}

TEST_F(GameTest, RepeatTimingHoldsAcrossTheTimeWrap) {
    // The event time (ticks * 1000) wraps at 4294967.296 ms.
    Start("chess_game_mode=1\n", 4294967 - 300);
    uint32_t t = 4294967 - 200;
    MemoryPress(t, 14, 1000);
    RunLoopUntil(t + 1200);
    EXPECT_EQ(cursor.col[0], 4);
}

TEST_F(GameTest, StylusTapsSelectTheSquareUnderThePoint) {
    Start("chess_game_mode=1\n");
    MemoryStroke(1100, 40 + 4 * 30 + 15, 6 * 30 + 15, 0, 0, 60);  // e2
    MemoryStroke(1300, 40 + 4 * 30 + 3, 4 * 30 + 28, 0, 0, 60);   // e4
    RunLoopUntil(1500);
    EXPECT_EQ(historyTop, 0);
    EXPECT_EQ(std::string(MoveToCoordinates(gameHistory[0].move)), "e2e4");
    // A tap beside the board does nothing.
    MemoryStroke(1600, 10, 100, 0, 0, 60);
    RunLoopUntil(1800);
    EXPECT_EQ(cursor.selected, 0);
}

TEST_F(GameTest, MissingPieceImageEndsTheProgramNamingTheFile) {
    WriteTextFile("skins/default/qdl29.png", "not a png");
    EXPECT_EXIT(Start(), ::testing::ExitedWithCode(1), "qdl29.png");
}

TEST_F(GameTest, ASkinWithOnlyABoardTakesEverythingElseFromTheDefault) {
    mkdir("skins/plain", 0755);
    WriteSolidPng("skins/plain/board.png", 320, 240, 0, 200, 0);
    Start("skin_name=plain\n");
    DrawBoardBackground();
    EXPECT_EQ(screenPixels[5], MapColor(0, 200, 0));
    EXPECT_NE(lightPieces[IMAGE_QUEEN], nullptr);
    // A skin change is seen at the next draw.
    std::snprintf(settings.skinName, sizeof settings.skinName, "default");
    DrawBoardBackground();
    EXPECT_NE(screenPixels[5], MapColor(0, 200, 0));
    // Without a background picture, panel text sits on black.
    DrawMenuBackground();
    EXPECT_EQ(panelImage, nullptr);
    FillScreen(0xFFFF);
    DrawTextOnPanel(0, 0, " ", 0x1234);
    EXPECT_EQ(screenPixels[0], 0);
}

TEST_F(GameTest, StartUpRunsToTheGameAndLeavesWithStatusZero) {
    WriteTextFile("kestrel.cfg", "chess_search_depth=2\n");
    ASSERT_EQ(symlink(KESTREL_SOURCE_DIR "/graphics", "graphics"), 0);  // the keyboard images
    EXPECT_EXIT(
        {
            UseMemoryPlatform(1000);
            MemoryPress(1300, 1, 50);  // X ends the splash early
            MemoryDeadline(3000);
            RunFrontEnd();
        },
        ::testing::ExitedWithCode(0), "");
    struct stat st;
    EXPECT_EQ(stat("save", &st), 0);
    EXPECT_EQ(stat("scr", &st), 0);
}

// At the exit: which screen was on top.
void SayTopScreen() { std::fprintf(stderr, "top screen: %s\n", TopScreen()->name); }

TEST_F(GameTest, SplashWaitsAtMostFiveSecondsUnlessSkipped) {
    WriteTextFile("kestrel.cfg", "chess_search_depth=2\n");
    ASSERT_EQ(symlink(KESTREL_SOURCE_DIR "/graphics", "graphics"), 0);  // the keyboard images
    struct Case {
        int button;
        uint32_t endsBy;
    } cases[] = {{-1, 6000 + 100}, {1, 1300 + 100}, {9, 1300 + 100}, {0, 6000 + 100}};
    // Ended just before endsBy the program still shows the splash; at endsBy
    // the menu it covered.
    for (const Case& c : cases) {
        for (bool gone : {false, true}) {
            EXPECT_EXIT(
                {
                    UseMemoryPlatform(1000);
                    if (c.button >= 0) MemoryPress(1300, c.button, 2000);
                    MemoryDeadline(gone ? c.endsBy : c.endsBy - 200);
                    std::atexit(SayTopScreen);
                    RunFrontEnd();
                },
                ::testing::ExitedWithCode(0), gone ? "top screen: menu" : "top screen: splash")
                << c.button;
        }
    }
}

}  // namespace

// What the board tells the player: the last move's two squares, check, the
// squares a picked piece can reach, dragging pieces, the promotion chooser,
// the computer thinking, and the board turning with the player's colour.
// Everything runs through the in-memory platform and is checked on the
// screen's pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "frontend/draw.h"
#include "frontend/model/game.h"
#include "frontend/game_screen.h"
#include "frontend/input.h"
#include "frontend/main_loop.h"
#include "frontend/menu.h"
#include "frontend/move_entry.h"
#include "frontend/promotion.h"
#include "frontend/board_view.h"
#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "platform/memory_platform.h"
#include "position/notation.h"
#include "position/position.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "tests/frontend/fixture.h"

namespace {

constexpr int JOY_A = 0, JOY_X = 1, JOY_MENU = 8, JOY_LEFT = 13, JOY_RIGHT = 14;

int SquareX(int col) { return BOARD_LEFT + SQUARE_SIZE * col; }
int SquareY(int row) { return BOARD_TOP + SQUARE_SIZE * row; }

uint16_t Pixel(const uint16_t* frame, int x, int y) { return frame[y * SCREEN_WIDTH + x]; }
uint16_t ScreenPixel(int x, int y) { return Pixel(screenPixels, x, y); }

uint32_t PlainFill(int col, int row) {
    return uint32_t((row % 2) == (col % 2) ? skin.whiteColor : skin.blackColor);
}
uint32_t Half(uint32_t a, uint32_t b) {
    uint8_t ar, ag, ab, br, bg, bb;
    PixelToRgb(a, &ar, &ag, &ab);
    PixelToRgb(b, &br, &bg, &bb);
    return MapColor((ar + br) / 2, (ag + bg) / 2, (ab + bb) / 2);
}

// A pixel of a square the test skin's round pieces leave free, inside the
// last-move frame and the hint corners' reach.
uint16_t FillOf(int col, int row) { return ScreenPixel(SquareX(col) + 9, SquareY(row) + 3); }
uint16_t CentreOf(int col, int row) {
    return ScreenPixel(SquareX(col) + SQUARE_SIZE / 2, SquareY(row) + SQUARE_SIZE / 2);
}
uint16_t CornerOf(int col, int row) { return ScreenPixel(SquareX(col) + 2, SquareY(row) + 2); }

struct BoardFeedbackTest : ::testing::Test {
    void SetUp() override {
        MakeRunFolder();
        WriteSkin("default");
    }
    void Start(const std::string& config = "") {
        WriteTextFile("kestrel.cfg", "chess_search_depth=2\nchess_book=0\n" + config);
        StartGame();
    }
    void Play(const char* move) { ASSERT_TRUE(PlayTyped(move)) << move; }
    void Pick(int col, int row) {
        cursor.col[0] = col;
        cursor.row[0] = row;
        SelectSquare();
        ASSERT_EQ(cursor.selected, 1);
    }
    // What the game told since the last look ("" for nothing).
    uint32_t newsSeen = 0;
    std::string News() {
        const std::string told = game.news.serial != newsSeen ? game.news.text : "";
        newsSeen = game.news.serial;
        return told;
    }
    // Picks at (c0, r0) and puts down at (c1, r1) with the cursor.
    void Move(int c0, int r0, int c1, int r1) {
        Pick(c0, r0);
        cursor.col[1] = c1;
        cursor.row[1] = r1;
        SelectSquare();
    }
};

TEST_F(BoardFeedbackTest, TheLastMoveMarksItsOriginAndFramesItsDestination) {
    Start("chess_game_mode=1\n");
    Play("e2e4");
    DrawGameScreen();
    // e2 (4, 6) tinted, e4 (4, 4) framed, a quiet square untouched.
    EXPECT_EQ(FillOf(4, 6), Half(PlainFill(4, 6), skin.lastColor));
    EXPECT_EQ(ScreenPixel(SquareX(4) + 1, SquareY(4) + 15), skin.lastColor);
    EXPECT_EQ(FillOf(4, 4), PlainFill(4, 4));
    EXPECT_EQ(FillOf(3, 6), PlainFill(3, 6));
    settings.showLastMove = 0;
    DrawGameScreen();
    EXPECT_EQ(FillOf(4, 6), PlainFill(4, 6));
    EXPECT_NE(ScreenPixel(SquareX(4) + 1, SquareY(4) + 15), skin.lastColor);
}

TEST_F(BoardFeedbackTest, TheComputersFirstMoveIsMarkedToo) {
    // Playing black: the computer opens, and its move is the first of the game.
    Start("chess_player_color=1\n");
    RunLoopUntil(MemoryClock() + 500);
    ASSERT_EQ(historyTop, 0);
    int col, row;
    ASSERT_EQ(LastMoveSquare(&col, &row), 1);
    EXPECT_EQ(memoryFrame[(SquareY(row) + 15) * SCREEN_WIDTH + SquareX(col) + 1], skin.lastColor);
}

TEST_F(BoardFeedbackTest, CheckMarksTheKingAndSaysSo) {
    Start("chess_game_mode=1\n");
    ASSERT_EQ(SetupFromEpd("4k3/8/8/8/8/8/8/4K2R w - -"), 0);
    News();
    Move(7, 7, 7, 0);  // h1h8+
    ASSERT_EQ(historyTop, 0);
    EXPECT_EQ(News(), "Check !");
    DrawGameScreen();
    EXPECT_EQ(CornerOf(4, 0), Half(PlainFill(4, 0), skin.checkColor));  // e8
    EXPECT_EQ(CornerOf(4, 7), PlainFill(4, 7));                         // e1
    // The king steps away: no more mark.
    Move(4, 0, 3, 1);  // Kd7
    EXPECT_NE(News(), "Check !");
    DrawGameScreen();
    EXPECT_EQ(CornerOf(3, 1), PlainFill(3, 1));
}

TEST_F(BoardFeedbackTest, MateIsNoCheckMessage) {
    Start("chess_game_mode=1\n");
    ASSERT_EQ(SetupFromEpd("6k1/5ppp/8/8/8/8/8/R3K3 w - -"), 0);
    News();
    Move(0, 7, 0, 0);  // a1a8#
    ASSERT_EQ(historyTop, 0);
    EXPECT_EQ(News(), "Checkmate - White wins");
    DrawGameScreen();
    EXPECT_EQ(CornerOf(6, 0), Half(PlainFill(6, 0), skin.checkColor));
}

TEST_F(BoardFeedbackTest, APickedPieceShowsWhereItCanGo) {
    Start("chess_game_mode=1\n");
    Play("e2e4");
    Play("d7d5");
    Pick(4, 4);  // the e4 pawn: e5 free, d5 a capture
    DrawGameScreen();
    EXPECT_EQ(CentreOf(4, 3), skin.hintColor);  // e5: a dot
    EXPECT_EQ(CornerOf(3, 3), skin.hintColor);  // d5: corners
    EXPECT_NE(CentreOf(3, 3), skin.hintColor);  // the black pawn stays whole
    EXPECT_NE(CentreOf(5, 3), skin.hintColor);  // f5: not reachable
    EXPECT_NE(CentreOf(4, 2), skin.hintColor);  // e6: not reachable
    SelectSquare();                             // put down: no hints
    DrawGameScreen();
    EXPECT_NE(CentreOf(4, 3), skin.hintColor);
    // A knight from the corner; with black at the bottom the same squares.
    settings.sideColor = 1;
    Pick(1, 0);  // g1
    DrawGameScreen();
    EXPECT_EQ(CentreOf(2, 2), skin.hintColor);  // f3
    EXPECT_EQ(CentreOf(0, 2), skin.hintColor);  // h3
    EXPECT_EQ(CentreOf(3, 1), skin.hintColor);  // e2, free since e4
    EXPECT_NE(CentreOf(1, 2), skin.hintColor);  // g3
}

TEST_F(BoardFeedbackTest, HintsCanBeTurnedOffInTheMenuAndTheFile) {
    Start("chess_game_mode=1\nchess_move_hints=0\n");
    EXPECT_EQ(settings.showHints, 0);
    Pick(6, 7);
    DrawGameScreen();
    EXPECT_NE(CentreOf(5, 5), skin.hintColor);
    // The menu turns them on again and Save config keeps that.
    menu.selected = ITEM_MOVE_HINTS;
    uint32_t t = MemoryClock() + 100;
    MemoryPress(t, JOY_RIGHT, 50);
    MemoryPress(t + 300, JOY_MENU, 50);
    MemoryDeadline(t + 1500);
    EXPECT_TRUE(RunScreen(OpenMenu));
    quitRequested = 0;
    MemoryDeadline(0);
    EXPECT_EQ(settings.showHints, 1);
    DrawGameScreen();
    EXPECT_EQ(CentreOf(5, 5), skin.hintColor);
    ASSERT_TRUE(WriteSettingsFile("kestrel.cfg", settings));
    EXPECT_NE(ReadTextFile("kestrel.cfg").find("chess_move_hints=1\n"), std::string::npos);
}

TEST_F(BoardFeedbackTest, TheHintsKeyFallsBackToOnForAnythingButZeroOrOne) {
    struct Case {
        const char* line;
        int hints;
    } cases[] = {
        {"", 1},  // a file from before the key
        {"chess_move_hints=0\n", 0},
        {"chess_move_hints=1\n", 1},
        {"CHESS_MOVE_HINTS= 0 \n", 0},
        {"chess_move_hints=2\n", 1},
        {"chess_move_hints=-1\n", 1},
        {"chess_move_hints=0x0\n", 1},
        {"chess_move_hints=off\n", 1},
        {"chess_move_hints=\n", 1},
        {"chess_move_hints=99999999999999999999\n", 1},
    };
    for (const Case& c : cases) {
        Start(std::string("chess_show_coord=0\n") + c.line);
        EXPECT_EQ(settings.showHints, c.hints) << c.line;
        EXPECT_EQ(settings.showCoord, 0) << c.line;  // the rest of the file still counts
        EXPECT_EQ(settings.searchDepth, 2) << c.line;
    }
}

// A stroke through screen points: down at the first, through the others,
// up at the last (each point held 40 ms).
void Stroke(uint32_t at, const std::vector<std::pair<int, int>>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        MemoryMouse(at + 40 * uint32_t(i), 1, points[i].first, points[i].second);
    MemoryMouse(at + 40 * uint32_t(points.size()), 0, points.back().first, points.back().second);
}
std::pair<int, int> Centre(int col, int row) {
    return {SquareX(col) + SQUARE_SIZE / 2, SquareY(row) + SQUARE_SIZE / 2};
}

TEST_F(BoardFeedbackTest, DraggingAPieceMakesTheMoveWhereItIsDropped) {
    struct Case {
        const char* name;
        const char* config;
        std::vector<std::pair<int, int>> points;
        const char* played;  // null: nothing moves
    } cases[] = {
        {"e2 to e4", "chess_game_mode=1\n", {Centre(4, 6), Centre(4, 5), Centre(4, 4)}, "e2e4"},
        {"knight, black at the bottom",
         "chess_game_mode=1\nchess_side_color=1\n",
         {Centre(1, 0), Centre(2, 1), Centre(2, 2)},
         "g1f3"},
        {"illegal drop", "chess_game_mode=1\n", {Centre(4, 6), Centre(4, 3)}, nullptr},
        {"back home", "chess_game_mode=1\n", {Centre(4, 6), Centre(4, 5), Centre(4, 6)}, nullptr},
        {"onto an own piece", "chess_game_mode=1\n", {Centre(4, 6), Centre(3, 7)}, nullptr},
        {"off the board", "chess_game_mode=1\n", {Centre(4, 6), Centre(4, 5), {300, 100}}, nullptr},
        {"out of the window",
         "chess_game_mode=1\n",
         {Centre(4, 6), Centre(4, 5), {-1, -1}},
         nullptr},
        {"the opponent's piece", "chess_game_mode=1\n", {Centre(4, 1), Centre(4, 3)}, nullptr},
        {"in CPU vs CPU", "chess_game_mode=2\n", {Centre(4, 6), Centre(4, 4)}, nullptr},
    };
    for (const Case& c : cases) {
        Start(c.config);
        // The computers wait, so that only the stroke could move.
        game.paused = settings.gameMode == MODE_CPU_CPU;
        Stroke(MemoryClock() + 100, c.points);
        RunLoopUntil(MemoryClock() + 800);
        EXPECT_EQ(cursor.selected, 0) << c.name;
        EXPECT_EQ(pieceDrag.active, 0) << c.name;
        if (c.played) {
            ASSERT_EQ(historyTop, 0) << c.name;
            EXPECT_STREQ(MoveToCoordinates(gameHistory[0].move), c.played) << c.name;
        } else {
            EXPECT_EQ(historyTop, -1) << c.name;
        }
    }
}

TEST_F(BoardFeedbackTest, TheDraggedPieceFollowsTheStylus) {
    Start("chess_game_mode=1\n");
    const int px = 200, py = 100;  // between squares, over f5/g5
    MemoryMouse(MemoryClock() + 100, 1, Centre(4, 6).first, Centre(4, 6).second);
    MemoryMouse(MemoryClock() + 140, 1, px, py);
    RunLoopUntil(MemoryClock() + 300);
    ASSERT_EQ(pieceDrag.active, 1);
    EXPECT_EQ(cursor.selected, 1);
    // The frame shows the picked square empty, the piece under the stylus
    // and the hints of e2.
    EXPECT_EQ(Pixel(memoryFrame, Centre(4, 6).first, Centre(4, 6).second), skin.validColor);
    uint8_t r, g, b;
    PixelToRgb(Pixel(memoryFrame, px, py), &r, &g, &b);
    EXPECT_GT(r, 200);  // the test skin's pale disc
    EXPECT_EQ(Pixel(memoryFrame, Centre(4, 4).first, Centre(4, 4).second), skin.hintColor);
}

TEST_F(BoardFeedbackTest, TapTapStillMoves) {
    Start("chess_game_mode=1\n");
    MemoryStroke(MemoryClock() + 100, Centre(6, 7).first, Centre(6, 7).second, 0, 0, 60);
    MemoryStroke(MemoryClock() + 400, Centre(5, 5).first, Centre(5, 5).second, 0, 0, 60);
    RunLoopUntil(MemoryClock() + 800);
    ASSERT_EQ(historyTop, 0);
    EXPECT_STREQ(MoveToCoordinates(gameHistory[0].move), "g1f3");
}

TEST_F(BoardFeedbackTest, ADropWhileTheComputerIsToMoveMovesNothing) {
    // Playing black; the computer (white) has not moved yet when the stroke
    // ends, as its move is held back by the pause.
    Start("chess_player_color=1\n");
    game.paused = true;
    ASSERT_FALSE(PersonMoves());
    InputEvent ev = {};
    ev.stylus = STYLUS_DOWN;
    ev.x = uint16_t(Centre(3, 6).first);  // a white pawn, black at the bottom
    ev.y = uint16_t(Centre(3, 6).second);
    EXPECT_EQ(StylusDrag(&ev), 0);
    ev.y = uint16_t(Centre(3, 4).second);
    EXPECT_EQ(StylusDrag(&ev), 0);
    ev.stylus = STYLUS_RELEASED;
    EXPECT_EQ(StylusDrag(&ev), 0);
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(cursor.selected, 0);
    // A drag begun by the person, then the position changes under it (a
    // game loaded from the menu): the drop moves nothing.
    game.paused = false;
    settings.playerColor = WHITE;
    settings.sideColor = 0;
    settings.gameMode = MODE_HUMAN_HUMAN;
    ev.stylus = STYLUS_DOWN;
    ev.x = uint16_t(Centre(4, 6).first);
    ev.y = uint16_t(Centre(4, 6).second);
    StylusDrag(&ev);
    ev.y = uint16_t(Centre(4, 5).second);
    EXPECT_EQ(StylusDrag(&ev), 1);
    ASSERT_EQ(SetupFromEpd("4k3/8/8/8/8/8/4P3/4K3 w - -"), 0);
    ev.y = uint16_t(Centre(4, 4).second);
    ev.stylus = STYLUS_RELEASED;
    EXPECT_EQ(StylusDrag(&ev), 1);
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(cursor.selected, 0);
}

struct PromotionCase {
    const char* name;
    std::vector<int> buttons;  // pressed one after another
    std::pair<int, int> tap;   // or a tap at this point (x > 0)
    char piece;                // on e8 afterwards; 'P' stays on e7
};

TEST_F(BoardFeedbackTest, APromotingPawnChoosesItsPiece) {
    int boxX, boxY;
    PromotionBoxOrigin(4, 0, &boxX, &boxY);
    const PromotionCase cases[] = {
        {"X", {JOY_X}, {}, 'Q'},
        {"right X", {JOY_RIGHT, JOY_X}, {}, 'R'},
        {"right right X", {JOY_RIGHT, JOY_RIGHT, JOY_X}, {}, 'B'},
        {"left X", {JOY_LEFT, JOY_X}, {}, 'N'},
        {"right A", {JOY_RIGHT, JOY_A}, {}, 'Q'},
        {"tap bishop", {}, {boxX + 1 + 2 * SQUARE_SIZE + 15, boxY + 15}, 'B'},
        {"tap knight", {}, {boxX + 1 + 3 * SQUARE_SIZE + 15, boxY + 15}, 'N'},
        {"tap outside", {}, {60, 200}, 'Q'},
        {"menu", {JOY_MENU}, {}, 'P'},
    };
    for (const PromotionCase& c : cases) {
        Start("chess_game_mode=1\n");
        ASSERT_EQ(SetupFromEpd("k7/4P3/8/8/8/8/8/K7 w - -"), 0);
        uint32_t t = MemoryClock() + 100;
        for (int button : c.buttons) {
            MemoryPress(t, button, 50);
            t += 200;
        }
        if (c.tap.first > 0) MemoryStroke(t, c.tap.first, c.tap.second, 0, 0, 60);
        MemoryDeadline(t + 2000);
        Move(4, 1, 4, 0);
        bool ended = RunScreensDownTo();
        quitRequested = 0;
        MemoryDeadline(0);
        EXPECT_TRUE(ended) << c.name;
        EXPECT_EQ(cursor.selected, 0) << c.name;
        if (c.piece == 'P') {
            EXPECT_EQ(historyTop, -1) << c.name;
            EXPECT_EQ(PieceAt(4, 1), 'P') << c.name;
        } else {
            EXPECT_EQ(historyTop, 0) << c.name;
            EXPECT_EQ(PieceAt(4, 0), c.piece) << c.name;
        }
    }
}

TEST_F(BoardFeedbackTest, TheChooserShowsFourPiecesOverTheBoard) {
    Start("chess_game_mode=1\n");
    ASSERT_EQ(SetupFromEpd("k7/4P3/8/8/8/8/8/K7 w - -"), 0);
    MemoryPress(MemoryClock() + 100, JOY_RIGHT, 50);
    MemoryDeadline(MemoryClock() + 600);  // the chooser is still open then
    Move(4, 1, 4, 0);
    EXPECT_FALSE(RunScreensDownTo());
    quitRequested = 0;
    MemoryDeadline(0);
    EXPECT_EQ(historyTop, -1);
    int boxX, boxY;
    PromotionBoxOrigin(4, 0, &boxX, &boxY);
    EXPECT_GE(boxX, BOARD_LEFT);
    EXPECT_LE(boxX + PROMOTION_BOX_WIDTH, BOARD_LEFT + 8 * SQUARE_SIZE);
    // The rook (second) is highlighted; the queen's cell is not.
    const int cellY = boxY + 1 + 2;
    EXPECT_EQ(Pixel(memoryFrame, boxX + 1 + SQUARE_SIZE + 2, cellY), skin.validColor);
    EXPECT_NE(Pixel(memoryFrame, boxX + 1 + 2, cellY), skin.validColor);
    EXPECT_EQ(Pixel(memoryFrame, boxX + 1 + SQUARE_SIZE, cellY), skin.selectColor);
    // Each cell holds a piece image (the test skin marks each kind with its
    // own number of red dots, so the four differ).
    std::vector<std::vector<uint16_t>> cells;
    for (int i = 0; i < PROMOTION_CHOICES; ++i) {
        std::vector<uint16_t> cell;
        for (int y = 6; y < 24; ++y)
            for (int x = 6; x < 24; ++x)
                cell.push_back(Pixel(memoryFrame, boxX + 1 + SQUARE_SIZE * i + x, boxY + 1 + y));
        for (const auto& other : cells) EXPECT_NE(cell, other) << i;
        cells.push_back(cell);
    }
}

// The frame on screen when the search starts.
std::vector<uint16_t> frameAtSearch;
int (*loopPoll)() = nullptr;  // the main loop's own poll
int PollAndKeepFrame() {
    if (frameAtSearch.empty())
        frameAtSearch.assign(memoryFrame, memoryFrame + SCREEN_WIDTH * SCREEN_HEIGHT);
    return loopPoll();
}

TEST_F(BoardFeedbackTest, TheThinkingComputerIsShownBeforeItsSearch) {
    Start("chess_player_color=1\n");
    frameAtSearch.clear();
    loopPoll = pollHook;
    pollHook = PollAndKeepFrame;
    RunLoopUntil(MemoryClock() + 500);
    pollHook = loopPoll;
    ASSERT_EQ(historyTop, 0);
    ASSERT_FALSE(frameAtSearch.empty());
    const uint16_t* during = frameAtSearch.data();
    EXPECT_EQ(Pixel(during, THINKING_LEFT, THINKING_TOP), skin.selectColor);
    EXPECT_EQ(Pixel(during, THINKING_LEFT + THINKING_WIDTH, THINKING_TOP + THINKING_HEIGHT - 1),
              skin.selectColor);
    // Nothing of the board is hidden: all 240 columns of every square row
    // are as on the screen without the indicator.
    DrawGameScreen();                  // the position is the computer's now; redraw before it
    StartNewGameModel(MemoryClock());  // the move is gone, not kept for review
    DrawGameScreen();
    for (int y = 0; y < 8 * SQUARE_SIZE; ++y)
        for (int x = BOARD_LEFT; x <= BOARD_LEFT + 8 * SQUARE_SIZE; ++x)
            ASSERT_EQ(Pixel(during, x, y), ScreenPixel(x, y)) << x << "," << y;
    // After the move the indicator is gone.
    EXPECT_NE(Pixel(memoryFrame, THINKING_LEFT, THINKING_TOP), skin.selectColor);
}

std::vector<uint32_t> moveTimes;
void NoteMoveTime(const Message& message) {
    if (message.kind == MessageKind::MOVE_PLAYED) moveTimes.push_back(MemoryClock());
}

TEST_F(BoardFeedbackTest, InCpuVsCpuEachMoveStaysASecond) {
    Start("chess_game_mode=2\nchess_search_depth=1\n");
    moveTimes.clear();
    messageHook = NoteMoveTime;
    RunLoopUntil(MemoryClock() + 5500);
    messageHook = nullptr;
    // Searches take no time on the memory clock: only the holding paces
    // the game.
    ASSERT_GE(moveTimes.size(), 5u);
    EXPECT_LE(moveTimes.size(), 6u);
    for (size_t i = 1; i < moveTimes.size(); ++i)
        EXPECT_GE(moveTimes[i] - moveTimes[i - 1], CPU_MOVE_SHOWN_MS) << i;
}

TEST_F(BoardFeedbackTest, PlayingBlackPutsBlackAtTheBottom) {
    struct Case {
        const char* config;
        std::vector<int> presses;  // from Player color
        int player, side;
    } cases[] = {
        {"", {JOY_RIGHT}, BLACK, 1},
        {"chess_player_color=1\nchess_side_color=1\n", {JOY_RIGHT}, WHITE, 0},
        // Bottom color is still set apart afterwards.
        {"", {JOY_RIGHT, 12 /* down */, JOY_RIGHT}, BLACK, 0},
    };
    for (const Case& c : cases) {
        Start(c.config);
        menu.selected = ITEM_PLAYER_COLOR;
        uint32_t t = MemoryClock() + 100;
        for (int button : c.presses) {
            MemoryPress(t, button, 50);
            t += 300;
        }
        MemoryPress(t, JOY_MENU, 50);
        MemoryDeadline(t + 1000);
        EXPECT_TRUE(RunScreen(OpenMenu)) << c.config;
        quitRequested = 0;
        MemoryDeadline(0);
        EXPECT_EQ(settings.playerColor, c.player) << c.config;
        EXPECT_EQ(settings.sideColor, c.side) << c.config;
    }
    // From the file: without its own key the bottom follows the player.
    Start("chess_player_color=1\n");
    EXPECT_EQ(settings.sideColor, 1);
    EXPECT_EQ(PieceAt(3, 7), 'k');
    Start("chess_player_color=1\nchess_side_color=0\n");
    EXPECT_EQ(settings.sideColor, 0);
}

}  // namespace

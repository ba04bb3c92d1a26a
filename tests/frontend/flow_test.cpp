// The game flow as a player meets it: whose turn it is after loads, menus
// and new games, how games end and say so, pausing, the load and save
// messages, and the controls that must work in any order or length of press.
#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "frontend/draw.h"
#include "frontend/model/game.h"
#include "frontend/game_screen.h"
#include "frontend/main_loop.h"
#include "frontend/message_strip.h"
#include "frontend/move_entry.h"
#include "frontend/question.h"
#include "position/position.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "tests/frontend/menu_fixture.h"

namespace {

struct FlowTest : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        mkdir("save", 0755);
        movesPlayed = 0;
    }
    void TearDown() override { messageHook = nullptr; }
    // Starting the game starts the engine afresh, without hooks; the move
    // counter goes in after it.
    void Start(const std::string& config = "") {
        MenuFixture::Start(config);
        messageHook = CountMoves;
        loopPoll = pollHook;
    }
    // The main loop's own poll of the search.
    static int (*loopPoll)();

    // Computer moves seen on the message line; each takes 100 ms of the clock.
    static int movesPlayed;
    static void CountMoves(const Message& message) {
        StripMessageHook(message);
        if (message.kind != MessageKind::MOVE_PLAYED) return;
        ++movesPlayed;
        MemoryAdvance(100);
    }
    // Runs the game's loop through the presses scripted so far, and `extra`
    // milliseconds beyond.
    void Play(uint32_t extra = 1000) { RunGame(extra); }
    void Moves(std::initializer_list<const char*> moves) {
        for (const char* m : moves) ASSERT_TRUE(TypeMove(m)) << m;
    }
    // Picks up and puts down with the pad's select on two screen squares.
    void Select(int c0, int r0, int c1, int r1) {
        cursor.col[0] = c0;
        cursor.row[0] = r0;
        SelectSquare();
        cursor.col[1] = c1;
        cursor.row[1] = r1;
        SelectSquare();
    }
    // The status panel's second line as drawn: compares it with a text drawn
    // the same way.
    bool PanelSays(const char* text) {
        view.showPanel = 1;
        DrawGameScreen();
        uint16_t shown[10 * 114];
        for (int y = 0; y < 10; ++y)
            std::memcpy(shown + y * 114, &screenPixels[(50 + y) * SCREEN_WIDTH + 5], 114 * 2);
        FillRect(1, 21, 118, 198, skin.blackColor);
        DrawText(5, 50, text, skin.selectColor);
        for (int y = 0; y < 10; ++y)
            if (std::memcmp(shown + y * 114, &screenPixels[(50 + y) * SCREEN_WIDTH + 5], 114 * 2))
                return false;
        return true;
    }
    // Menu: Load game, the file on browser line `line`.
    void LoadFromMenu(int line) {
        Press(JOY_MENU);
        menu.selected = ITEM_BACK;
        Press(JOY_UP);
        Press(JOY_UP);
        Press(JOY_X);
        browserSelected = 0;
        for (int i = 0; i < line; ++i) Press(JOY_DOWN);
        Press(JOY_X);
        t += 1200;  // "File loaded !" stays for a second
    }
    void NewGameFromMenu() {
        menu.selected = ITEM_BACK;
        Press(JOY_MENU);
        for (int i = 0; i < 4; ++i) Press(JOY_UP);  // Back to game -> New game
        Press(JOY_X);
        Press(JOY_X);  // confirmed
    }
};
int FlowTest::movesPlayed = 0;
int (*FlowTest::loopPoll)() = nullptr;

// ---- Whose turn ----

TEST_F(FlowTest, TheComputerMovesWhenALoadedGameLeavesItToMove) {
    struct Case {
        const char* config;
        const char* game;
        int halfMovesLoaded;
    } cases[] = {
        {"chess_player_color=0\n", "1. e4 e5 2. Nf3 *\n", 3},   // computer Black to move
        {"chess_player_color=1\n", "1. e4 e5 *\n", 2},          // computer White to move
        {"chess_game_mode=2\n", "1. d4 d5 2. c4 *\n", 3},       // both sides
        {"chess_player_color=0\n", "[Event \"x\"]\n\n*\n", 0},  // none: the player moves
    };
    for (const Case& c : cases) {
        Start(c.config);
        WriteTextFile("save/game.pgn", c.game);
        LoadFromMenu(1);
        Play(1500);
        if (c.halfMovesLoaded == 0) {
            EXPECT_EQ(historyTop, -1) << c.game;
        } else {
            EXPECT_GT(historyTop, c.halfMovesLoaded - 1) << c.game;
        }
    }
}

TEST_F(FlowTest, ChangingModeOrColourLetsTheComputerTakeItsTurn) {
    struct Case {
        const char* config;
        int button;  // on the game mode line
    } cases[] = {
        {"chess_game_mode=1\n", JOY_RIGHT},                       // -> CPU vs CPU
        {"chess_game_mode=1\nchess_player_color=1\n", JOY_LEFT},  // -> Human vs CPU as Black
    };
    for (const Case& c : cases) {
        Start(c.config);
        Press(JOY_MENU);
        Press(c.button);
        Press(JOY_MENU);
        menu.selected = ITEM_GAME_MODE;
        Play(1500);
        EXPECT_NE(settings.gameMode, MODE_HUMAN_HUMAN);
        EXPECT_GE(historyTop, 0) << c.config;
        menu.selected = ITEM_BACK;
    }
}

// ---- Pause ----

TEST_F(FlowTest, ButtonThreePausesAfterTheCurrentMoveHoweverShortAndResumes) {
    struct Case {
        uint32_t offset;
        uint32_t hold;
    };
    // Presses at every millisecond of a computer move's cycle: some are seen
    // by the game loop, some by the wait for release before the next search.
    std::vector<Case> cases;
    for (uint32_t offset = 100; offset < 112; ++offset) cases.push_back({offset, 20});
    for (uint32_t hold : {100u, 400u, 1000u}) cases.push_back({103, hold});
    for (const Case& c : cases) {
        Start("chess_game_mode=2\n");
        RunLoopUntil(MemoryClock() + 350);
        uint32_t at = MemoryClock() + c.offset;
        MemoryPress(at, JOY_3, c.hold);
        RunLoopUntil(at + c.hold + 300);
        int paused = historyTop;
        EXPECT_TRUE(game.paused) << c.offset << " " << c.hold;
        EXPECT_TRUE(PanelSays(" Paused, 3 resumes"));
        RunLoopUntil(MemoryClock() + 1000);
        EXPECT_EQ(historyTop, paused) << c.offset << " " << c.hold;
        // A second press resumes.
        at = MemoryClock() + 100;
        MemoryPress(at, JOY_3, c.hold);
        RunLoopUntil(at + c.hold + 500);
        EXPECT_GT(historyTop, paused) << c.offset << " " << c.hold;
        EXPECT_TRUE(PanelSays(" CPU is thinking") || game.paused);
    }
}

TEST_F(FlowTest, NewGameClearsThePause) {
    for (const char* config : {"chess_game_mode=2\n", "chess_player_color=1\n"}) {
        Start(config);
        game.paused = true;  // as button 3 leaves it
        RunLoopUntil(MemoryClock() + 100);
        NewGameFromMenu();
        Play(1000);
        EXPECT_GE(historyTop, 0) << config;
    }
}

// ---- Ends of games ----

TEST_F(FlowTest, TheRulesEndTheGameInEveryModeAndSaySo) {
    struct Case {
        const char* config;
        const char* fen;  // null: the start position
        std::initializer_list<const char*> moves;
        const char* outcome;
        const char* reason;
    } cases[] = {
        {"chess_game_mode=1\n",
         nullptr,
         {"f2f3", "e7e5", "g2g4", "d8h4"},
         "Black wins",
         "Checkmate"},
        {"chess_game_mode=1\n", "k7/8/8/1Q6/8/8/8/K7 w - -", {"b5b6"}, "Draw", "Stalemate"},
        {"chess_game_mode=1\n",
         "k7/8/8/8/8/8/1n6/K7 w - -",
         {"a1b2"},
         "Draw",
         "No mating material"},
        {"chess_game_mode=1\n",
         nullptr,
         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
         "Draw",
         "Draw by repetition"},
        {"chess_game_mode=0\n", nullptr, {"f2f3", "e7e5", "g2g4"}, "Black wins", "Checkmate"},
        {"chess_game_mode=2\n", nullptr, {"f2f3", "e7e5", "g2g4"}, "Black wins", "Checkmate"},
    };
    for (const Case& c : cases) {
        Start(c.config);
        if (c.fen) {
            ASSERT_EQ(SetupFromEpd(c.fen), 0);
        }
        // The human's moves through the board; the computer finds the mate.
        for (const char* m : c.moves) {
            ASSERT_TRUE(PlayTyped(m)) << m;
        }
        Play(1500);
        EXPECT_TRUE(ShownOver()) << c.reason;
        EXPECT_STREQ(OutcomeText(game.result.outcome), c.outcome) << c.reason;
        EXPECT_STREQ(game.result.reason, c.reason);
        // The result is on the strip over the board; the panel stays shut.
        EXPECT_EQ(view.showPanel, 0);
        EXPECT_TRUE(strip.visible && strip.lasting) << c.reason;
        EXPECT_EQ(std::string(strip.text), std::string(c.reason) + " - " + c.outcome);
        EXPECT_TRUE(PanelSays((std::string(" ") + c.outcome).c_str())) << c.reason;
    }
}

TEST_F(FlowTest, TwoPlayersSeeTheMateAndNoMoreMovesAreTried) {
    Start("chess_game_mode=1\n");
    Select(5, 6, 5, 5);  // f2f3
    Select(4, 1, 4, 3);  // e7e5
    Select(6, 6, 6, 4);  // g2g4
    Select(3, 0, 7, 4);  // Qd8h4#
    EXPECT_EQ(historyTop, 3);
    EXPECT_STREQ(game.result.reason, "Checkmate");
    EXPECT_TRUE(PanelSays(" Black wins"));
    Select(4, 7, 5, 6);  // nothing can be picked up any more
    EXPECT_EQ(cursor.selected, 0);
    EXPECT_STREQ(game.result.reason, "Checkmate");
}

TEST_F(FlowTest, AFinishedComputerGameSearchesNoMoreAndTheMenuOpens) {
    Start("chess_game_mode=2\n");
    Moves({"f2f3", "e7e5", "g2g4"});
    RunLoopUntil(MemoryClock() + 500);
    ASSERT_EQ(historyTop, 3);  // Qh4#
    ASSERT_TRUE(ShownOver());
    int searches = movesPlayed;
    int frames = memoryPresentCount;
    RunLoopUntil(MemoryClock() + 2000);
    EXPECT_EQ(movesPlayed, searches);       // nothing searched
    EXPECT_EQ(memoryPresentCount, frames);  // nothing drawn while idle
    // Every press of the menu button opens the menu.
    t = MemoryClock() + 100;
    menu.selected = ITEM_BACK;
    for (int i = 0; i < 3; ++i) {
        Press(JOY_MENU);
        Press(JOY_DOWN);
        Press(JOY_MENU);
    }
    Play(500);
    EXPECT_EQ(menu.selected, int(ITEM_EXIT));  // Back to game -> Save config -> Hint -> Exit
}

TEST_F(FlowTest, LoadedGamesThatAreOverSaySo) {
    struct Case {
        const char* game;
        const char* outcome;
        const char* reason;
    } cases[] = {
        {"1. f3 e5 2. g4 Qh4# 0-1\n", "Black wins", "Checkmate"},
        {"[Result \"1-0\"]\n\n1. e4 e5 1-0\n", "White wins", "Recorded: 1-0"},
        {"[Result \"1/2-1/2\"]\n\n1. e4 e5 1/2-1/2\n", "Draw", "Recorded: 1/2-1/2"},
        {"[Result \"*\"]\n\n1. e4 e5 *\n", nullptr, ""},
    };
    for (const Case& c : cases) {
        Start("chess_player_color=1\n");
        WriteTextFile("save/game.pgn", c.game);
        LoadFromMenu(1);
        Play(300);
        if (c.outcome) {
            EXPECT_TRUE(ShownOver()) << c.game;
            EXPECT_EQ(historyTop, 3 - (c.reason[0] == 'R' ? 2 : 0)) << c.game;  // no move added
            EXPECT_STREQ(OutcomeText(game.result.outcome), c.outcome);
            EXPECT_STREQ(game.result.reason, c.reason);
        } else {
            EXPECT_FALSE(ShownOver());
            EXPECT_EQ(OutcomeText(game.result.outcome), nullptr);
        }
    }
}

// ---- Files and messages ----

TEST_F(FlowTest, AFileWithoutAGameLeavesTheGameAndSaysSo) {
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty.pgn", ""},
        {"picture.pgn", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"letter.pgn", "Dear friend,\nthe game was fun.\n"},
        {"blank.pgn", "\n\n   \n% only an escape line\n"},
    };
    for (const Case& c : cases) {
        Start("chess_game_mode=1\n");
        Moves({"e2e4", "c7c5"});
        SetMessage("kept");
        WriteTextFile(std::string("save/") + c.name, c.content);
        Press(JOY_MENU);
        Press(JOY_UP);
        Press(JOY_UP);
        Press(JOY_X);
        browserSelected = 0;
        Press(JOY_DOWN);
        Press(JOY_X);
        t += 1200;
        Press(JOY_A);  // the menu stays after the failure
        Play(300);
        ASSERT_NE(menu.message, nullptr) << c.name;
        EXPECT_STREQ(menu.message, "Can't load file !") << c.name;
        EXPECT_EQ(historyTop, 1) << c.name;
        EXPECT_STREQ(gameHistory[1].san, "c5") << c.name;
        EXPECT_EQ(board.sideToMove, WHITE);
        std::remove((std::string("save/") + c.name).c_str());
        menu.message = nullptr;
    }
}

TEST_F(FlowTest, NewGameLoadAndTakeBackClearTheMessageLine) {
    enum { NEW_GAME, LOAD, TAKE_BACK };
    for (int action : {NEW_GAME, LOAD, TAKE_BACK}) {
        Start("chess_game_mode=1\n");
        Moves({"e2e4", "e7e5"});
        SetMessage("Computer wins");
        if (action == NEW_GAME) {
            NewGameFromMenu();
        } else if (action == LOAD) {
            WriteTextFile("save/game.pgn", "1. d4 *\n");
            LoadFromMenu(1);
        } else {
            Press(JOY_A);
        }
        Play(300);
        // Neither the strip nor the panel's last message tells it any more.
        EXPECT_FALSE(strip.visible && std::string(strip.text) == "Computer wins") << action;
        EXPECT_NE(std::string(strip.lastText), "Computer wins") << action;
    }
}

TEST_F(FlowTest, SavedGamesCarryTheirResult) {
    struct Case {
        std::initializer_list<const char*> moves;
        bool resign;
        const char* result;
    } cases[] = {
        {{"f2f3", "e7e5", "g2g4", "d8h4"}, false, "0-1"},
        {{"e2e4", "e7e5"}, false, "*"},
        {{"e2e4"}, true, "1-0"},  // Black, to move, resigns
    };
    for (const Case& c : cases) {
        Start("chess_game_mode=1\n");
        for (const char* m : c.moves) ASSERT_TRUE(PlayTyped(m)) << m;
        if (c.resign) ResignGame(board.sideToMove);
        std::snprintf(settings.fileName, sizeof settings.fileName, "result");
        std::remove("save/result.pgn");
        menu.selected = ITEM_SAVE;
        Press(JOY_X);
        ASSERT_TRUE(Menu());
        std::string text = ReadTextFile("save/result.pgn");
        EXPECT_NE(text.find(std::string("[Result \"") + c.result + "\"]"), std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string(" ") + c.result + "\n"), std::string::npos) << text;
    }
}

// ---- What a screen leaves behind ----

// The centre of a screen square, white at the bottom.
static int SquareX(int col) { return 40 + 30 * col + 15; }
static int SquareY(int row) { return 30 * row + 15; }

TEST_F(FlowTest, GameActionsDropThePickedPiece) {
    enum { NEW_GAME, LOAD, RESIGN };
    for (int action : {NEW_GAME, LOAD, RESIGN}) {
        Start("chess_game_mode=1\n");
        WriteTextFile("save/game.pgn", "1. f4 e5 *\n");
        Tap(SquareX(6), SquareY(7));  // g1
        Play(300);
        ASSERT_EQ(cursor.selected, 1) << action;
        if (action == NEW_GAME) {
            NewGameFromMenu();
        } else if (action == LOAD) {
            LoadFromMenu(1);
        } else {
            menu.selected = ITEM_RESIGN;
            Press(JOY_MENU);
            Press(JOY_X);
            Press(JOY_X);
        }
        Play(300);
        EXPECT_EQ(cursor.selected, 0) << action;
        EXPECT_EQ(pieceDrag.pressed, 0) << action;
        if (action == RESIGN) continue;
        // g1 then f3 plays the knight.
        Tap(SquareX(6), SquareY(7));
        Tap(SquareX(5), SquareY(5));
        Play(300);
        EXPECT_EQ(PieceAt(5, 5), 'N') << action;
    }
}

TEST_F(FlowTest, NewGameAndResignAskOnceMore) {
    for (int item : {ITEM_NEW_GAME, ITEM_RESIGN}) {
        Start("chess_game_mode=1\n");
        Moves({"e2e4"});
        menu.selected = item;
        Press(JOY_X);
        EXPECT_EQ(MenuQuestion(), "press X to confirm !") << item;
        menu.selected = item;
        Press(JOY_X);
        Press(JOY_B);  // not confirmed: the menu stays
        Press(JOY_A);
        ASSERT_TRUE(Menu());
        EXPECT_EQ(historyTop, 0) << item;
        EXPECT_FALSE(ShownOver()) << item;
    }
}

TEST_F(FlowTest, AMouseAloneLoadsAGame) {
    Start("chess_game_mode=1\n");
    WriteTextFile("save/game.pgn", "1. e4 e5 2. Nf3 *\n");
    Tap(300, 120);  // the side column: the menu
    Tap(20, menuItemY[ITEM_LOAD] + 4);
    Tap(40, 15 + 10 * 1 + 5);  // game.pgn, after ".."
    Tap(40, 15 + 10 * 1 + 5);  // again: opened
    t += 1200;                 // "File loaded !" stays for a second
    Play(500);
    EXPECT_EQ(historyTop, 2);
    EXPECT_EQ(std::string(strip.text), "File loaded: game.pgn");
}

// ---- Input while the computer thinks ----

// Each poll of the search takes 200 ms, polled every 20 ms, so that input
// scripted for that time arrives while the computer thinks.
static int SlowPoll() {
    for (int i = 0; i < 10; ++i) {
        MemoryAdvance(20);
        FlowTest::loopPoll();
    }
    return FlowTest::loopPoll();
}

TEST_F(FlowTest, TapsDuringTheSearchAreActedOnInOrderAfterTheMove) {
    Start();
    pollHook = SlowPoll;
    Select(0, 6, 0, 5);  // a3: the computer's turn
    const uint32_t now = MemoryClock();
    MemoryStroke(now + 10, SquareX(3), SquareY(6), 0, 0, 30);   // d2
    MemoryStroke(now + 100, SquareX(3), SquareY(4), 0, 0, 30);  // d4
    RunLoopUntil(now + 1500);
    pollHook = loopPoll;
    ASSERT_GE(historyTop, 2);
    EXPECT_EQ(PieceAt(3, 6), '.');  // d2-d4 was played after the reply
    EXPECT_EQ(historyTop, 3);       // and answered
}

// Two seconds of the clock per poll of the search; the indicator as the
// last poll left it on screen.
static std::vector<uint16_t> longThinkingBox;
static int polls = 0;
static int SecondPerPoll() {
    MemoryAdvance(2000);
    ++polls;
    const int stop = FlowTest::loopPoll();
    longThinkingBox.clear();
    for (int y = THINKING_TOP; y <= THINKING_TOP + THINKING_HEIGHT; ++y)
        for (int x = THINKING_LEFT; x <= THINKING_LEFT + THINKING_WIDTH; ++x)
            longThinkingBox.push_back(memoryFrame[y * SCREEN_WIDTH + x]);
    return stop;
}

TEST_F(FlowTest, ALongSearchShowsItsSecondsInTheThinkingBox) {
    Start("chess_player_color=1\nchess_search_depth=4\n");
    longThinkingBox.clear();
    polls = 0;
    pollHook = SecondPerPoll;
    RunLoopUntil(MemoryClock() + 60000);
    pollHook = loopPoll;
    ASSERT_EQ(historyTop, 0);
    // Past the first three seconds, after which seconds replace the dots.
    ASSERT_GT(2 * polls, 3);
    // The box as drawn with the dots, and with some seconds: the long search
    // shows seconds.
    auto box = [](int seconds) {
        view.thinking = true;
        view.thinkingSince = MemoryClock() - 1000u * uint32_t(seconds);
        DrawGameScreen();
        view.thinking = false;
        std::vector<uint16_t> out;
        for (int y = THINKING_TOP; y <= THINKING_TOP + THINKING_HEIGHT; ++y)
            for (int x = THINKING_LEFT; x <= THINKING_LEFT + THINKING_WIDTH; ++x)
                out.push_back(screenPixels[y * SCREEN_WIDTH + x]);
        return out;
    };
    EXPECT_NE(longThinkingBox, box(0));
    bool secondsShown = false;
    for (int s = 1; s < 60 && !secondsShown; ++s) secondsShown = longThinkingBox == box(s);
    EXPECT_TRUE(secondsShown);
}

// ---- The message strip ----

TEST_F(FlowTest, FeedbackShowsOnTheStripWithThePanelShut) {
    Start("chess_game_mode=1\n");
    ASSERT_EQ(view.showPanel, 0);
    Select(4, 6, 4, 3);  // e2-e5
    RunLoopUntil(MemoryClock() + 100);
    ASSERT_TRUE(strip.visible);
    EXPECT_EQ(std::string(strip.text).rfind("Illegal move", 0), 0u) << strip.text;
    uint8_t r, g, b, sr, sg, sb;
    PixelAt(STRIP_LEFT + 1, STRIP_TOP + 5, &r, &g, &b);  // the strip's dark ground
    EXPECT_EQ(r + g + b, 0);
    PixelToRgb(uint32_t(skin.selectColor), &sr, &sg, &sb);
    PixelAt(STRIP_LEFT, STRIP_TOP + 5, &r, &g, &b);
    EXPECT_TRUE(r == sr && g == sg && b == sb);
    // It goes by itself, and the board shows again.
    RunLoopUntil(MemoryClock() + STRIP_SHOWN_MS + 100);
    EXPECT_FALSE(strip.visible);
    PixelAt(STRIP_LEFT + 1, STRIP_TOP + 5, &r, &g, &b);
    EXPECT_NE(r + g + b, 0);

    // A tap on the strip puts it away and chooses no square.
    Moves({"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"});
    RunLoopUntil(MemoryClock() + STRIP_SHOWN_MS + 100);
    // The analysis offered at the end is declined; the result stays.
    ASSERT_NE(QuestionText(), nullptr);
    t = MemoryClock() + 100;
    MemoryPress(t, JOY_B, 50);
    Play(300);
    EXPECT_EQ(QuestionText(), nullptr);
    ASSERT_TRUE(strip.visible && strip.lasting);
    EXPECT_EQ(std::string(strip.text), "Checkmate - White wins");
    // The mated king is in the top rank: the strip goes to the bottom edge.
    EXPECT_EQ(strip.top, STRIP_LOW_TOP);
    const int col = cursor.col[0], row = cursor.row[0];
    t = MemoryClock() + 100;
    Tap(SquareX(2), strip.top + 5);
    Play(300);
    EXPECT_FALSE(strip.visible);
    EXPECT_EQ(cursor.col[0], col);
    EXPECT_EQ(cursor.row[0], row);
    EXPECT_EQ(view.showPanel, 0);
}

// ---- Leaving ----

TEST_F(FlowTest, CtrlCEndsTheGameLikeClosingTheWindow) {
    Start("chess_game_mode=1\n");
    uint32_t deadline = MemoryClock() + 5000;
    ASSERT_EQ(raise(SIGINT), 0);
    MemoryDeadline(deadline);
    while (!quitRequested) MainLoopTurn();
    EXPECT_LT(MemoryClock(), deadline - 4000);  // at once, not at the deadline
    quitRequested = 0;
    MemoryDeadline(0);
}

TEST_F(FlowTest, TheQuitChordWorksInAnyOrderOnAnyScreen) {
    const int orders[6][3] = {{JOY_KEYBOARD, JOY_4, JOY_5}, {JOY_KEYBOARD, JOY_5, JOY_4},
                              {JOY_4, JOY_KEYBOARD, JOY_5}, {JOY_4, JOY_5, JOY_KEYBOARD},
                              {JOY_5, JOY_KEYBOARD, JOY_4}, {JOY_5, JOY_4, JOY_KEYBOARD}};
    for (const auto& order : orders) {
        for (bool inMenu : {false, true}) {
            Start("chess_game_mode=1\n");
            uint32_t deadline = t + 5000;
            if (inMenu) Press(JOY_MENU);
            for (int i = 0; i < 3; ++i) MemoryButton(t + 60 * i, order[i], 1);
            MemoryDeadline(deadline);
            while (!quitRequested) MainLoopTurn();
            EXPECT_LT(MemoryClock(), deadline - 3000) << order[0] << order[1] << order[2];
            quitRequested = 0;
            MemoryDeadline(0);
        }
    }
    // With the on-screen keyboard shown over the menu.
    for (const auto& order : orders) {
        Start("chess_game_mode=1\n");
        uint32_t deadline = t + 5000;
        menu.selected = ITEM_FILENAME;
        Press(JOY_MENU);
        Press(JOY_KEYBOARD);
        for (int i = 0; i < 3; ++i) MemoryButton(t + 60 * i, order[i], 1);
        MemoryDeadline(deadline);
        while (!quitRequested) MainLoopTurn();
        EXPECT_LT(MemoryClock(), deadline - 3000) << order[0] << order[1] << order[2];
        quitRequested = 0;
        MemoryDeadline(0);
    }
}

}  // namespace

// Review, hint, evaluation, clock and flip as a player meets them on the
// game screen: scripted presses and taps through the main loop on the
// in-memory platform, with its virtual clock for the time controls.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "frontend/game_screen.h"
#include "frontend/main_loop.h"
#include "frontend/message_strip.h"
#include "frontend/model/game.h"
#include "frontend/move_entry.h"
#include "frontend/move_list.h"
#include "frontend/question.h"
#include "frontend/screens.h"
#include "position/position.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/score.h"
#include "tests/frontend/menu_fixture.h"

namespace {

// Pad buttons this file presses: 6 steps the review back and 7 steps it forward, as the first test
// shows, and 10 turns the board, as the flip test shows.
constexpr int JOY_6 = 6, JOY_7 = 7, JOY_10 = 10;
constexpr int SIXTY_MOVES = 120;  // half-moves of the fixture

struct ReviewTest : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        // Load writes its game into save/ and the save tests read their files from there. The
        // result of mkdir is not checked, so a folder that is already there is simply kept.
        mkdir("save", 0755);
    }
    // Runs the main loop through RunGame for extra milliseconds of virtual time, 600 by default.
    void Play(uint32_t extra = 600) { RunGame(extra); }
    void Moves(std::initializer_list<const char*> moves) {
        // ASSERT_TRUE in a void helper returns from Moves alone: if a move is refused, the moves
        // after it are skipped, but the calling test still goes on and records the failure.
        for (const char* m : moves) ASSERT_TRUE(TypeMove(m)) << m;
    }
    // Review as the model takes it: by a step, or to a position.
    static void Step(int d) { ReviewTo(ShownPly() + d, MemoryClock()); }
    // Both helpers pass the virtual clock's time to ReviewTo. The first test shows that a target
    // before the first ply or after the last one stays at that end.
    static void Show(int ply) { ReviewTo(ply, MemoryClock()); }
    // The sixty-move fixture, loaded through the menu's game browser.
    void LoadSixty() {
        // The source folder macro joins the literal path at compile time, so the fixture is read
        // from the source tree and not from the run folder.
        Load(ReadTextFile(KESTREL_SOURCE_DIR "/tests/frontend/data/sixty_moves.pgn"));
    }
    // A game as the only file of the save folder, loaded through the menu.
    void Load(const std::string& pgn) {
        // The game must be the only file in the folder, because the browser steps below pick an
        // entry by its position.
        WriteTextFile("save/game.pgn", pgn);
        Press(JOY_MENU);
        // From the Back item, two presses up reach the item that opens the game browser, and X
        // opens it.
        menu.selected = ITEM_BACK;
        Press(JOY_UP);
        Press(JOY_UP);
        Press(JOY_X);
        // The browser's selection is put back on its first row, then moved one row down to the
        // saved game, which X loads.
        browserSelected = 0;
        Press(JOY_DOWN);
        Press(JOY_X);
        t += 1200;
        Play();
    }
    // Picks up and puts down with the pad's select on two screen squares.
    void Select(int c0, int r0, int c1, int r1) {
        // Screen squares count from the top left with White below. Column 1, row 7 is b1 and
        // column 2, row 5 is c3, which is how the later test plays b1-c3.
        cursor.col[0] = c0;
        cursor.row[0] = r0;
        SelectSquare();
        cursor.col[1] = c1;
        cursor.row[1] = r1;
        SelectSquare();
    }
};

TEST_F(ReviewTest, ALoadedGameOpensAtItsEndAndStepsThroughEveryMoveBothWays) {
    Start("chess_game_mode=1\n");
    LoadSixty();
    ASSERT_EQ(game.length, SIXTY_MOVES);
    EXPECT_EQ(ShownPly(), SIXTY_MOVES);
    // There is one hash key per position, 121 in all. keys[i] is the position before ply i, taken
    // from gameHistory, and the last key is the current position at the end.
    std::vector<uint64_t> keys(SIXTY_MOVES + 1);
    keys[SIXTY_MOVES] = hashKey;
    for (int i = 0; i < SIXTY_MOVES; ++i) keys[i] = gameHistory[i].hashKey;

    // The buttons: 6 back, 7 forward; Home and End jump.
    Press(JOY_6);
    // Both presses are queued before a single Play, so the shown ply ends at 118. Each press is
    // one step.
    Press(JOY_6);
    Play();
    EXPECT_EQ(ShownPly(), SIXTY_MOVES - 2);
    EXPECT_EQ(hashKey, keys[SIXTY_MOVES - 2]);
    Press(JOY_JUMP_START);
    Play();
    EXPECT_EQ(ShownPly(), 0);
    EXPECT_EQ(game.length, SIXTY_MOVES) << "no move is lost";
    // Steps forward from the start, checking every one of the 120 positions against its recorded
    // key so a wrong replay shows up at its ply.
    for (int ply = 1; ply <= SIXTY_MOVES; ++ply) {
        Step(1);
        ASSERT_EQ(ShownPly(), ply);
        ASSERT_EQ(hashKey, keys[ply]) << ply;
    }
    Step(1);
    EXPECT_EQ(ShownPly(), SIXTY_MOVES) << "the end stays the end";
    // Steps back the same way, down to ply 0, so undoing each move must also bring back the exact
    // position.
    for (int ply = SIXTY_MOVES - 1; ply >= 0; --ply) {
        Step(-1);
        ASSERT_EQ(hashKey, keys[ply]) << ply;
    }
    Step(-1);
    EXPECT_EQ(ShownPly(), 0);
    Press(JOY_JUMP_END);
    Play();
    EXPECT_EQ(ShownPly(), SIXTY_MOVES);
    EXPECT_EQ(hashKey, keys[SIXTY_MOVES]);
}

TEST_F(ReviewTest, HoldingAReviewButtonJumpsToThatEnd) {
    Start("chess_game_mode=1\n");
    LoadSixty();
    // The button is held for 900 ms, not tapped, and t then moves 1200 ms on so the release falls
    // inside Play. A held 6 goes all the way to ply 0, where a tap would step back once.
    MemoryPress(t, JOY_6, 900);
    t += 1200;
    Play();
    EXPECT_EQ(ShownPly(), 0);
    MemoryPress(t, JOY_7, 900);
    t += 1200;
    Play();
    EXPECT_EQ(ShownPly(), SIXTY_MOVES);
}

TEST_F(ReviewTest, TheComputerWaitsWhileThePlayerReviews) {
    // White to move at the end: the player's side. One step back leaves the
    // computer's side to move in an earlier position.
    Start("chess_player_color=0\n");
    LoadSixty();
    ASSERT_EQ(game.length, SIXTY_MOVES);
    Press(JOY_6);
    // Three seconds would be enough for the computer to answer. Since the length stays at 120 and
    // ComputerMoves is false, reviewing holds back its move.
    Play(3000);
    EXPECT_EQ(ShownPly(), SIXTY_MOVES - 1);
    EXPECT_EQ(game.length, SIXTY_MOVES);
    EXPECT_FALSE(ComputerMoves());
}

TEST_F(ReviewTest, TheMoveListFollowsTheShownMoveAndTapsJumpThroughIt) {
    Start("chess_game_mode=1\n");
    LoadSixty();
    view.showPanel = 1;
    // The game has 60 numbered rows. At the end the list scrolls so that its last MOVE_LIST_ROWS
    // rows are in view, and showing ply 0 scrolls it back to the top.
    EXPECT_EQ(MoveListFirstRow(), 60 - MOVE_LIST_ROWS) << "the last moves in view";
    Show(0);
    EXPECT_EQ(MoveListFirstRow(), 0);
    // The list's rows start below its buttons; Black's move of the second
    // row (1... d5 is on the first) is at the second column.
    const int secondRowY = MOVE_LIST_TOP + 11 + 3 + MOVE_LIST_ROW_HEIGHT + 4;
    Tap(80, secondRowY);
    Play();
    EXPECT_EQ(ShownPly(), 4) << "2... Qxd5 shown";
    struct Case {
        int x, shown;
    } buttons[] = {{70, 3}, {88, 4}, {50, 0}, {104, SIXTY_MOVES}};
    for (const Case& c : buttons) {
        Tap(c.x, MOVE_LIST_TOP + 5);
        Play();
        EXPECT_EQ(ShownPly(), c.shown) << c.x;
    }
}

TEST_F(ReviewTest, NumberedSanFollowsTheGamesNumbering) {
    Start("chess_game_mode=1\n");
    Moves({"e2e4", "e7e5", "g1f3"});
    char text[32];
    struct Case {
        int ply;
        const char* text;
    } cases[] = {{0, "1. e4"}, {1, "1... e5"}, {2, "2. Nf3"}};
    for (const Case& c : cases) {
        NumberedSan(c.ply, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(ReviewTest, PlayingFromAnEarlierPositionAsksOnceThenDropsTheLaterMoves) {
    struct Case {
        int answer;
        bool sameMove;
        int lineAfter, shownAfter;
    } cases[] = {
        {JOY_X, false, 5, 5},            // yes: the game goes on from there
        {JOY_A, false, SIXTY_MOVES, 4},  // no: nothing changes
        {JOY_X, true, SIXTY_MOVES, 5},   // the line's own move: no question, a redo
    };
    for (const Case& c : cases) {
        Start("chess_game_mode=1\n");
        LoadSixty();
        // The game goes on to ply 120, so a move made here leaves later moves that the game must
        // either drop or replay.
        Show(4);  // 1. e4 d5 2. exd5 Qxd5, White to move
        ASSERT_EQ(board.sideToMove, WHITE);
        // The answer is scheduled 300 ms ahead and held for 50 ms. The deadline ends the loop 1500
        // ms ahead in case no question ever closes.
        MemoryPress(MemoryClock() + 300, c.answer, 50);
        MemoryDeadline(MemoryClock() + 1500);
        // b1-c3 (the game's move) or g1-f3.
        if (c.sameMove)
            Select(1, 7, 2, 5);
        else
            Select(6, 7, 5, 5);
        while (!quitRequested && QuestionText()) MainLoopTurn();
        MemoryDeadline(0);
        quitRequested = 0;
        // Clears the deadline and the quit request so the next case's Start runs normally, and
        // moves t past the virtual clock.
        t = MemoryClock() + 100;
        EXPECT_EQ(game.length, c.lineAfter) << c.answer << c.sameMove;
        EXPECT_EQ(ShownPly(), c.shownAfter) << c.answer << c.sameMove;
        // The question took the press (its release is still to come); the
        // line's own move asked nothing, so the press is left for the board.
        EXPECT_EQ(MemoryPendingEvents(), c.sameMove ? 2 : 1) << "the question took the answer";
    }
}

TEST_F(ReviewTest, TakeBackKeepsTheMovesForRedo) {
    Start("chess_game_mode=1\n");
    Moves({"e2e4", "e7e5", "g1f3"});
    // Each A takes back one ply, so two of them bring the shown ply from 3 to 1. The length stays
    // at 3, which keeps both moves for redo.
    Press(JOY_A);
    Press(JOY_A);
    Play();
    EXPECT_EQ(ShownPly(), 1);
    EXPECT_EQ(game.length, 3);
    Press(JOY_7);
    Press(JOY_7);
    Play();
    EXPECT_EQ(ShownPly(), 3);
    EXPECT_EQ(board.sideToMove, BLACK);
}

TEST_F(ReviewTest, ADecidedGameKeepsItsResultAcrossReview) {
    Start("chess_game_mode=1\n");
    // Fool's mate ends with Black's fourth ply, so the end position is mate and 0-1.
    Moves({"f2f3", "e7e5", "g2g4", "d8h4"});
    ASSERT_TRUE(ShownOver());
    Step(-1);
    EXPECT_FALSE(ShownOver());
    Step(1);
    EXPECT_TRUE(ShownOver());
    EXPECT_STREQ(ResultToken(ShownResult().outcome), "0-1");
    // A resignation is not in the position: it comes back with the end.
    Start("chess_game_mode=1\n");
    Moves({"e2e4"});
    // Black resigns at ply 1. The result holds only at the shown end: ply 0 reads "*" and the end
    // reads "1-0" again.
    ResignGame(board.sideToMove);
    Show(0);
    EXPECT_STREQ(ResultToken(ShownResult().outcome), "*");
    Show(game.length);
    EXPECT_STREQ(ResultToken(ShownResult().outcome), "1-0") << "Black, to move, resigned";
}

TEST_F(ReviewTest, SavingWhileReviewingWritesTheWholeGame) {
    Start("chess_game_mode=1\n");
    LoadSixty();
    Show(10);
    std::snprintf(settings.fileName, sizeof settings.fileName, "whole");
    menu.selected = ITEM_SAVE;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    const std::string text = ReadTextFile("save/whole.pgn");
    // Shown at ply 10, yet the file holds the last move too, so saving writes the game line and
    // not only the shown part.
    EXPECT_NE(text.find("60. Rxa8 Ke6"), std::string::npos) << text;
    // Games without a time control save neither the TimeControl tag nor %clk comments.
    EXPECT_EQ(text.find("TimeControl"), std::string::npos) << "no clock ran";
    EXPECT_EQ(text.find("%clk"), std::string::npos);
    EXPECT_EQ(ShownPly(), 10) << "the review goes on where it was";
}

TEST_F(ReviewTest, ALoadedGamesCommentsSurviveReview) {
    Start("chess_game_mode=1\n");
    Load("1. e4 {the king's pawn} e5 2. Nf3 {a knight} Nc6 *\n");
    ASSERT_EQ(game.length, 4);
    Show(0);
    // Goes to the start and back to the end before saving, so the comments must survive the
    // positions being replayed.
    Show(game.length);
    std::snprintf(settings.fileName, sizeof settings.fileName, "again");
    menu.selected = ITEM_SAVE;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    const std::string text = ReadTextFile("save/again.pgn");
    EXPECT_NE(text.find("the king's pawn"), std::string::npos) << text;
    EXPECT_NE(text.find("a knight"), std::string::npos) << text;
}

TEST_F(ReviewTest, TheHintMarksTheEnginesMoveAndLeavesTheGameAsItWas) {
    Start("chess_game_mode=1\n");
    // In this back-rank position, Ra8 is mate in one for White, so the hint is known ahead.
    ASSERT_EQ(SetupFromEpd("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -"), 0);
    AdoptLoadedGame(nullptr, MemoryClock());
    const uint64_t key = hashKey;
    const int top = historyTop;
    Press(JOY_5);  // the hint button
    Play();
    EXPECT_EQ(hashKey, key);
    // The hint searches without touching the game: the position's hash and the history top are
    // both unchanged.
    EXPECT_EQ(historyTop, top);
    EXPECT_FALSE(ShownOver()) << "the hint's mate ends nothing";
    int from = -1, to = -1;
    ASSERT_TRUE(HintSquares(&from, &to));
    EXPECT_STREQ(squareName[from], "a1");
    EXPECT_STREQ(squareName[to], "a8");
    EXPECT_STREQ(strip.lastText, "Hint: Ra8#");
    int32_t white = 0;
    ASSERT_TRUE(ShownScore(&white));
    char text[16];
    ScoreText(white, text, sizeof text);
    // The evaluation reads from White's side, and mate in one shows as +M1.
    EXPECT_STREQ(text, "+M1");
    // Another position: the marks go.
    Moves({"a1a8"});
    // Once the position changes, HintSquares reports no marks.
    EXPECT_FALSE(HintSquares(&from, &to));
}

TEST_F(ReviewTest, TheHintFromTheMenuAndWhenTheGameIsOver) {
    Start("chess_game_mode=1\n");
    menu.selected = ITEM_HINT;
    Press(JOY_MENU);
    Press(JOY_X);
    Play(3000);
    int from, to;
    EXPECT_TRUE(HintSquares(&from, &to));
    // historyTop stays at -1: the hint from the menu marks squares but plays no move.
    EXPECT_EQ(historyTop, -1);
    Moves({"f2f3", "e7e5", "g2g4", "d8h4"});
    ASSERT_TRUE(ShownOver());
    Press(JOY_5);
    Play();
    EXPECT_FALSE(HintSquares(&from, &to));
    // In a finished game the hint gives no squares and says why in the message strip.
    EXPECT_STREQ(strip.lastText, "No hint: the game is over");
}

TEST_F(ReviewTest, ScoresReadFromWhitesSide) {
    struct Case {
        int32_t white;
        const char* text;
    } cases[] = {
        {35, "+0.35"},      {-120, "-1.20"},     {0, "0.00"},    {1234, "+12.3"},
        {MateIn(2), "+M1"}, {-MateIn(4), "-M2"}, {50000, "+M1"}, {9, "+0.09"},
    };
    for (const Case& c : cases) {
        char text[16];
        ScoreText(c.white, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.white;
    }
}

TEST_F(ReviewTest, TheComputersScoreGoesWithItsMove) {
    Start("chess_player_color=0\n");
    Moves({"e2e4"});
    Play(3000);
    ASSERT_EQ(game.length, 2);
    int32_t white;
    ASSERT_TRUE(ShownScore(&white));
    // The shown score is the one stored with the computer's move at line[1]. It lies above
    // -MATE_BOUND.
    EXPECT_EQ(white, game.line[1].score);
    EXPECT_GT(white, -MATE_BOUND);
}

TEST_F(ReviewTest, AFlagFallsOnTheVirtualClockAndEndsTheGame) {
    Start("chess_game_mode=1\nchess_time_control=1+0\n");
    ASSERT_TRUE(ClockOn());
    Moves({"e2e4"});
    // Black thinks for a whole minute.
    Play(30000);
    EXPECT_FALSE(ShownOver());
    // With a one-minute control, half of Black's 60 s is gone, and the 1000 ms margin covers loop
    // time.
    EXPECT_NEAR(ClockRemaining(BLACK), 30000, 1000);
    // A further 31 s brings Black to about 61 s used, past its minute, so the flag falls and White
    // wins.
    Play(31000);
    EXPECT_TRUE(ShownOver());
    EXPECT_STREQ(game.result.reason, "Black lost on time");
    EXPECT_STREQ(ResultToken(game.result.outcome), "1-0");
}

TEST_F(ReviewTest, ClocksShowWholeSecondsRoundedUp) {
    struct Case {
        int32_t ms;
        const char* text;
    } cases[] = {
        {300000, "5:00"}, {299001, "5:00"}, {299000, "4:59"},     {500, "0:01"},
        {0, "0:00"},      {-50, "0:00"},    {3600000, "1:00:00"},
    };
    for (const Case& c : cases) {
        char text[16];
        ClockText(c.ms, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.ms;
    }
}

TEST_F(ReviewTest, AClockStandsWhileReviewingAndTakesTheIncrement) {
    Start("chess_game_mode=1\nchess_time_control=3+2\n");
    Play(5000);  // White uses five seconds, then moves
    Moves({"e2e4"});
    // The 3+2 control is 180000 ms. White spends 5000 ms and the increment adds 2000 ms, so the
    // stored clock is 177000.
    EXPECT_NEAR(game.line[0].clockMs, 180000 - 5000 + 2000, 300);
    Play(4000);
    const int32_t black = ClockRemaining(BLACK);
    EXPECT_NEAR(black, 180000 - 4000, 300);
    Step(-1);
    // Twenty seconds pass during review. Black's clock must not lose them, and after the step
    // forward it runs from where it stood.
    Play(20000);
    Step(1);
    EXPECT_NEAR(ClockRemaining(BLACK), black, 300) << "stood still, and the turn resumes";
    EXPECT_EQ(ClockRemaining(WHITE), game.line[0].clockMs);
}

TEST_F(ReviewTest, ARunningClockRedrawsOnceASecond) {
    Start("chess_game_mode=1\nchess_time_control=5+0\n");
    Play(1000);
    const int before = memoryPresentCount;
    Play(10000);
    const int frames = memoryPresentCount - before;
    // Ten seconds of running clock give about one frame per second. The window allows for the
    // frames at the start and end of the run.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 12);
    // Without a clock, an idle game draws nothing.
    Start("chess_game_mode=1\n");
    Play(1000);
    const int idle = memoryPresentCount;
    Play(10000);
    // With no clock, no frame is presented during ten idle seconds.
    EXPECT_EQ(memoryPresentCount, idle);
}

TEST_F(ReviewTest, ClockedGamesSaveTheControlAndTheClockAfterEachMove) {
    Start("chess_game_mode=1\nchess_time_control=5+0\n");
    Play(3000);
    Moves({"e2e4"});
    Play(62000);
    Moves({"e7e5"});
    std::snprintf(settings.fileName, sizeof settings.fileName, "clocked");
    menu.selected = ITEM_SAVE;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    const std::string text = ReadTextFile("save/clocked.pgn");
    EXPECT_NE(text.find("[TimeControl \"300+0\"]"), std::string::npos) << text;
    // 5+0 saves as 300+0 seconds. White spends about 3 s and Black about 62 s, so the clocks after
    // the moves sit just under 4:57 and 3:58, written to the tenth.
    EXPECT_NE(text.find("1. e4 {[%clk 0:04:56.9]} 1... e5 {[%clk 0:03:57.9]}"), std::string::npos)
        << text;
}

TEST_F(ReviewTest, TheEnginePlaysUnderTheSameControl) {
    Start("chess_player_color=0\nchess_time_control=1+0\n");
    Moves({"e2e4"});
    const SearchLimits limits = ComputerLimits();
    EXPECT_TRUE(limits.clock);
    // Depth 0 with clock set means the engine's time per move comes from the clocks, passed in
    // seconds. Black still has its full minute.
    EXPECT_EQ(limits.depth, 0) << "the clock, not a depth, ends its searches";
    EXPECT_NEAR(limits.time[BLACK], 60.0f, 0.5f);
    EXPECT_NEAR(limits.time[WHITE], float(game.line[0].clockMs) / 1000.0f, 0.01f);
}

TEST_F(ReviewTest, TheFlipKeyTurnsTheBoardAtAnyTime) {
    Start("chess_game_mode=1\n");
    EXPECT_EQ(settings.sideColor, 0);
    EXPECT_EQ(PieceAt(0, 7), 'R');
    Press(JOY_10);
    Play();
    EXPECT_EQ(settings.sideColor, 1);
    // At start the bottom-left square holds White's rook, and after the flip it holds Black's. The
    // flip changes only sideColor.
    EXPECT_EQ(PieceAt(0, 7), 'r');
    EXPECT_EQ(settings.playerColor, WHITE) << "independent of the player's colour";
    Press(JOY_10);
    Play();
    EXPECT_EQ(settings.sideColor, 0);
}

TEST_F(ReviewTest, TheNewSettingsGoThroughTheConfigFileAndOldFilesStillLoad) {
    struct Case {
        const char* lines;
        int control, evaluation;
    } cases[] = {
        {"", TIME_CONTROL_OFF, 1},  // a file from before these settings
        {"chess_time_control=15+10\nchess_show_eval=0\n", 5, 0},
        {"chess_time_control=7+7\nchess_show_eval=2\n", TIME_CONTROL_OFF, 1},
        {"chess_time_control= 3+2 \n", 2, 1},
    };
    for (const Case& c : cases) {
        Start(c.lines);
        EXPECT_EQ(settings.timeControl, c.control) << c.lines;
        EXPECT_EQ(settings.showEvaluation, c.evaluation) << c.lines;
        ASSERT_TRUE(WriteSettingsFile("kestrel.cfg", settings));
        // Sentinel values prove that the read sets both fields, rather than leaving the values
        // from before the write.
        settings.timeControl = -1;
        settings.showEvaluation = -1;
        ASSERT_TRUE(ReadSettingsFile("kestrel.cfg", &settings, 1));
        EXPECT_EQ(settings.timeControl, c.control) << c.lines;
        EXPECT_EQ(settings.showEvaluation, c.evaluation) << c.lines;
    }
}

TEST_F(ReviewTest, TheMenuSetsTheClockBeforeTheFirstMoveOrForTheNextGame) {
    Start("chess_game_mode=1\n");
    TakeMenuValues();
    menu.values.timeControl = 1;
    // Before any move, the menu shows the control plainly. After a move, the same change reads
    // "off next game".
    EXPECT_EQ(Value(ITEM_TIME_CONTROL), "1+0") << "before the first move it applies now";
    menu.selected = ITEM_TIME_CONTROL;
    Press(JOY_RIGHT);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_TRUE(ClockOn()) << "no move yet: the game takes it";
    Moves({"e2e4"});
    TakeMenuValues();
    menu.values.timeControl = TIME_CONTROL_OFF;
    EXPECT_EQ(Value(ITEM_TIME_CONTROL), "off next game");
    menu.selected = ITEM_TIME_CONTROL;
    Press(JOY_LEFT);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    // A change made after the first move is stored in settings only: the running game keeps its
    // clock until a new game starts.
    EXPECT_TRUE(ClockOn()) << "a game under way keeps its clock";
    EXPECT_EQ(settings.timeControl, TIME_CONTROL_OFF);
    menu.selected = ITEM_EVALUATION;
    // X on the evaluation item switches the shown evaluation from its default of 1 to 0.
    Press(JOY_X);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_EQ(settings.showEvaluation, 0);
}

}  // namespace

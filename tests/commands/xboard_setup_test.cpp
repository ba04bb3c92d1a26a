// xboard traffic that sets up positions and limits: the old edit mode, the
// positions an analysis interface sends, what "new" forgets, thinking lines
// in the notation the interface reads, and the analysis status line.
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

// The engine in xboard mode with the features read.
class XboardSession : public ::testing::Test {
   protected:
    void SetUp() override {
        engine.Start();
        engine.SendLine("xboard");
        engine.SendLine("protover 2");
        features = engine.ReadUntil("feature done=1\n");
    }

    // Sends the lines and a ping: everything printed before the pong.
    std::string Ask(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) engine.SendLine(line);
        engine.SendLine("ping " + std::to_string(++pings));
        return engine.ReadUntil("pong " + std::to_string(pings) + "\n");
    }

    // The thinking lines (depth first) in text.
    static std::vector<std::string> ThinkingLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            int depth = 0, score = 0;
            long time = 0, nodes = 0;
            if (std::sscanf(line.c_str(), "%d %d %ld %ld", &depth, &score, &time, &nodes) == 4)
                lines.push_back(line);
        }
        return lines;
    }

    // The deepest thinking line's depth in text (0 when none).
    static int DeepestLine(const std::string& text) {
        int deepest = 0;
        for (const std::string& line : ThinkingLines(text)) {
            int depth = std::atoi(line.c_str());
            if (depth > deepest) deepest = depth;
        }
        return deepest;
    }

    EngineProcess engine;
    std::string features;
    int pings = 0;
};

// What an analyser sent the old way receives: each set-up, checked by a
// move only its position allows (in force mode a legal move is taken
// without a word) and one it forbids.
TEST_F(XboardSession, EditModeSetsUpTheBoardSquareBySquare) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        const char* legal;    // a move of the set-up position
        const char* illegal;  // a move it does not allow
    } cases[] = {
        // White to move; king and rook at home can castle.
        {"castling assumed",
         {"new", "force", "edit", "#", "Ke1", "Rh1", "Pa2", "c", "Ke8", "Pa7", "."},
         "e1g1",
         "e8d8"},
        // Black to move through the move xboard plays first; the edit
        // keeps the side to move.
        {"black to move",
         {"new", "force", "a2a3", "edit", "#", "Ke1", "c", "Ke8", "Qd8", "."},
         "d8d1",
         "e1e2"},
        // Edit starts from the board as it is: a pawn moved by clearing
        // its square and placing it; the side to move stays White.
        {"edit of the current board", {"new", "force", "edit", "xe2", "Pe4", "."}, "e4e5", "e2e3"},
        // No castling where the rook has left its square.
        {"no rook at home",
         {"new", "force", "edit", "#", "Ke1", "Rg1", "c", "Ke8", "."},
         "g1g8",
         "e1g1"},
    };
    for (const Case& c : cases) {
        std::string out = Ask(c.setup);
        EXPECT_FALSE(Has(out, "Error")) << c.name << "\n" << out;
        EXPECT_FALSE(Has(out, "tellusererror")) << c.name << "\n" << out;
        std::string legal = Ask({c.legal});
        EXPECT_FALSE(Has(legal, "Illegal move")) << c.name << "\n" << legal;
        EXPECT_TRUE(Has(Ask({"undo", c.illegal}), "Illegal move")) << c.name;
    }
}

// PyChess's analysers and its threat panel: positions set up with edit in
// analysis mode, and a board with the side not to move in check (the
// threat panel flips the side after a check). No message box, no thinking
// about a position the interface did not send, and analysis goes on with
// the next good position.
TEST_F(XboardSession, AnAnalyserGetsNoMessageBoxForWhatPyChessSends) {
    Ask({"new", "post", "analyze"});
    // Edit while analysing: the lines wait for "." and the analysis
    // follows the new board (a rook mates on the back rank).
    std::string edited = Ask({"edit", "#", "Kg1", "Ra1", "c", "Kg8", "Pf7", "Pg7", "Ph7", "."});
    EXPECT_FALSE(Has(edited, "tellusererror")) << edited;
    engine.ReadUntil("Ra8#");
    // PyChess's threat panel after 27.Rd6+ (its own traffic): it leaves
    // analysis, parks on an empty board and sends the position with the
    // side to move flipped, White to move with Black in check, before it
    // asks for analysis again.
    std::string check =
        Ask({"exit", "setboard 8/8/8/8/8/8/8/8 w - - 0 1", "force",
             "setboard r2r4/pp4p1/2kR2bp/4P3/6P1/P7/1PP2P1P/2K1R3 w - - 2 27", "post", "analyze"});
    EXPECT_FALSE(Has(check, "tellusererror")) << check;
    EXPECT_TRUE(Has(check, "# Illegal position, not analysed")) << check;
    // The same during analysis (after 9.Bxc6+).
    check = Ask({"setboard r1b1kb1r/1p2p1pp/p1Bq1n2/3pNp2/3P4/2N5/PPP2PPP/R1BQ1RK1 w kq - 0 9"});
    EXPECT_FALSE(Has(check, "tellusererror")) << check;
    EXPECT_TRUE(Has(check, "# Illegal position, not analysed")) << check;
    // Nothing is analysed until a position comes that can be.
    std::string idle = Ask({"."});
    EXPECT_TRUE(ThinkingLines(idle).empty()) << idle;
    // An edit that leaves a king out is refused the same way.
    std::string kingless = Ask({"edit", "#", "Ke1", "."});
    EXPECT_TRUE(Has(kingless, "# Illegal position, not analysed")) << kingless;
    EXPECT_FALSE(Has(kingless, "tellusererror")) << kingless;
    Ask({"setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"});
    engine.ReadUntil("Ra8#");
    // In a game a refused position is the user's to see.
    std::string game = Ask({"exit", "new", "force", "setboard 4k3/8/8/8/8/8/8/4Q1K1 w - - 0 1"});
    EXPECT_TRUE(Has(game, "tellusererror Illegal position")) << game;
}

// "new" starts a game without the last one's limits: the depth cap of sd,
// the time of st, and the clocks of level back at the control's start.
TEST_F(XboardSession, NewForgetsTheLastGamesLimits) {
    Ask({"book off", "post"});
    struct Case {
        const char* name;
        std::vector<std::string> before;  // sent before "new"
        std::vector<std::string> after;   // after it, the last one starts a search
        int deeperThan;                   // some thinking line goes deeper
    } cases[] = {
        {"sd before a timed game", {"sd 2"}, {"st 1", "go"}, 2},
        {"sd before analysis", {"sd 2"}, {"analyze"}, 2},
        {"a fixed depth before a timed game", {"depth 2"}, {"st 1", "go"}, 2},
    };
    for (const Case& c : cases) {
        Ask(c.before);
        Ask({"new"});
        for (const std::string& line : c.after) engine.SendLine(line);
        std::string out = engine.ReadUntil(c.after.back() == "go" ? "move " : "\n4 ");
        out += engine.ReadUntil("\n");
        EXPECT_GT(DeepestLine(out), c.deeperThan) << c.name << "\n" << out;
        // ("exit" out of analysis would be "quit".)
        Ask({c.after.back() == "go" ? "force" : "exit"});
    }
    // st: a new game thinks for the default time, not the old game's.
    std::string st = Ask({"st 30", "new", "show time"});
    EXPECT_FALSE(Has(st, "27.00")) << st;
    // level: the clocks start the control again.
    std::string clocks = Ask({"level 40 5 0", "time 1000", "otim 1000", "new", "show time"});
    EXPECT_TRUE(Has(clocks, "300")) << clocks;
    EXPECT_FALSE(Has(clocks, " 10.0")) << clocks;
}

// An interface's engine starts with the lag the interfaces were seen to
// charge outside its answer; a person at the console keeps the smaller one.
TEST_F(XboardSession, AnInterfaceGetsItsOwnMoveOverhead) {
    EXPECT_TRUE(Has(features, "feature option=\"Move Overhead -spin 300 0 5000\"\n")) << features;
    EXPECT_TRUE(Has(Ask({"show time"}), "Move overhead: 300 ms\n"));
    EXPECT_TRUE(Has(Ask({"option Move Overhead=50", "show time"}), "Move overhead: 50 ms\n"));
}

// An interface that reads only coordinate moves asks for them through the
// option the feature line offers; the others keep SAN.
TEST_F(XboardSession, ThinkingLinesInTheNotationAsked) {
    EXPECT_TRUE(Has(features, "feature option=\"Coordinate moves in lines -check 0\"\n"))
        << features;
    struct Case {
        const char* option;
        const char* expected;  // the line's variation holds
        const char* absent;
    } cases[] = {
        {"option Coordinate moves in lines=1", " e2e4 e7e5 g1f3", " Nf3"},
        {"option Coordinate moves in lines=0", " Nf3", " g1f3"},
    };
    for (const Case& c : cases) {
        for (const char* line :
             {c.option, "new", "force", "book off", "post",
              "setboard rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "sd 3",
              "go"})
            engine.SendLine(line);
        std::string out = engine.ReadUntil("move ");
        std::vector<std::string> lines = ThinkingLines(out);
        ASSERT_FALSE(lines.empty()) << out;
        bool coordinates = std::string(c.expected).find("e2e4") != std::string::npos;
        for (const std::string& line : lines) {
            if (coordinates) {
                EXPECT_FALSE(Has(line, "N")) << line;
            } else {
                EXPECT_TRUE(Has(line, "N") || Has(line, "B") || Has(line, "x") || Has(line, "Q") ||
                            Has(line, "O-O") || !Has(line, "1"))
                    << line;
            }
        }
    }
    EXPECT_TRUE(Has(Ask({"option Coordinate moves in lines=2"}), "Error (unknown option"));
}

// "." in analysis: the status line counts every root move, also while the
// later lines of several are searched.
TEST_F(XboardSession, AnalysisStatusCountsEveryRootMove) {
    Ask({"new", "book off", "option MultiPV=3", "post", "analyze"});
    engine.ReadUntil("\n5 ");
    for (int i = 0; i < 5; ++i) {
        engine.SendLine(".");
        engine.ReadUntil("stat01: ");
        std::istringstream figures(engine.ReadUntil("\n"));
        long time = 0, nodes = 0;
        int depth = 0, left = 0, total = 0;
        figures >> time >> nodes >> depth >> left >> total;
        EXPECT_EQ(total, 20);
        EXPECT_LT(left, 20);
    }
    Ask({"exit"});
}

}  // namespace

// The console with lines queued while the engine thinks, and xboard's
// analysis mode, driven through the engine's standard input.
#include <string>

#include "engine_process.h"

namespace {

// The whole script written at once, then the end of input.
std::string Piped(const std::string& script) {
    EngineProcess engine;
    engine.Start();
    engine.Send(script);
    engine.CloseInput();
    return engine.ReadToEnd();
}

TEST(QueuedInputTest, LinesReadDuringASearchWaitTheirTurn) {
    struct Case {
        const char* script;
        const char* expected;  // in the output
        const char* absent;    // never in the output
    } cases[] = {
        // The search ends by itself and its move stays in the game.
        {"depth 3\ngo\nshow game\nquit\n", "      White   Black\n  1. ", "Illegal"},
        {"st 1\ngo\nquit\n", "My move is: ", nullptr},
        {"depth 2\ne2e4\nnew\nshow board\n", "My move is: ", nullptr},
        // xboard: the protocol's interrupting commands drop the move whole
        // (the book, on for an interface, would answer at once).
        {"xboard\nbook off\nst 60\ngo\nforce\nping 1\n", "pong 1\n", "move "},
        {"xboard\nbook off\nst 60\ngo\nnew\nping 2\n", "pong 2\n", "move "},
        {"xboard\nbook off\nst 60\ngo\nquit\n", "", "move "},
        // Any other line waits for the move.
        {"xboard\ndepth 3\ngo\nping 3\n", "move ", nullptr},
    };
    for (const Case& c : cases) {
        std::string out = Piped(c.script);
        EXPECT_TRUE(Has(out, c.expected)) << c.script << "\n" << out;
        if (c.absent) {
            EXPECT_FALSE(Has(out, c.absent)) << c.script << "\n" << out;
        }
    }
    // The pong of a line queued behind "go" comes after the move.
    std::string out = Piped("xboard\ndepth 3\ngo\nping 3\n");
    EXPECT_LT(out.find("move "), out.find("pong 3")) << out;
}

TEST(QueuedInputTest, MoveNowStopsEvenAFixedDepthSearchAtOnce) {
    // A search to depth 40 would run for hours: "?" must be seen inside an
    // iteration, the move played, and the line used up so that it cannot
    // stop the next search too.
    EngineProcess engine;
    engine.Start();
    engine.SendLine("xboard");
    engine.SendLine("setboard r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 1");
    engine.SendLine("depth 40");
    engine.SendLine("go");
    engine.SendLine("?");
    engine.SendLine("ping 1");
    std::string out = engine.ReadUntil("pong 1\n");
    EXPECT_TRUE(Has(out, "move ")) << out;
    engine.SendLine("depth 3");
    engine.SendLine("go");
    engine.SendLine("ping 2");
    std::string next = engine.ReadUntil("pong 2\n");
    EXPECT_TRUE(Has(next, "move ")) << next;
}

TEST(XboardAnalysisTest, AnalysesEveryPositionUntilExit) {
    EngineProcess engine;
    engine.Start();
    engine.SendLine("xboard");
    engine.SendLine("protover 2");
    std::string features = engine.ReadUntil("done=1\n");
    EXPECT_TRUE(Has(features, " analyze=1 ")) << features;
    EXPECT_TRUE(Has(features, " memory=1 ")) << features;
    engine.SendLine("new");
    engine.SendLine("post");
    engine.SendLine("analyze");
    // Thinking lines of the start position: depth, score, time, nodes, PV.
    engine.ReadUntil("\n4 ");
    engine.SendLine(".");
    std::string status = engine.ReadUntil("\n");
    status = engine.ReadUntil("stat01: ");
    std::string figures = engine.ReadUntil("\n");
    EXPECT_GE(figures.size(), 10u) << figures;
    // A move: analysis goes on for Black.
    engine.SendLine("e2e4");
    engine.ReadUntil("\n3 ");
    std::string black = engine.ReadUntil("\n");
    EXPECT_TRUE(Has(black, "e5") || Has(black, "c5") || Has(black, "Nf6") || Has(black, "d5") ||
                Has(black, "Nc6") || Has(black, "e6"))
        << black;
    // undo, setboard and new keep analysing from the new position.
    engine.SendLine("undo");
    engine.ReadUntil("\n3 ");
    engine.SendLine("setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    engine.ReadUntil("100001");
    engine.ReadUntil("Ra8#");
    engine.SendLine("exit");
    engine.SendLine("ping 7");
    std::string after = engine.ReadUntil("pong 7\n");
    EXPECT_FALSE(Has(after, "move ")) << after;
    // Out of analysis the engine waits: no thinking lines until told.
    engine.SendLine("ping 8");
    std::string quiet = engine.ReadUntil("pong 8\n");
    EXPECT_EQ(quiet, "pong 8\n");
}

TEST(XboardAnalysisTest, AnAnalyserParkedOnAnEmptyBoardStaysQuiet) {
    // An analysis interface sets every position with setboard and, between
    // two, leaves analysis and parks the engine on an empty board. The user
    // sees every message box the engine asks for: there must be none, and
    // each position must still be analysed.
    EngineProcess engine;
    engine.Start();
    for (const char* line : {"xboard", "protover 2", "new", "post", "analyze", "force",
                             "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                             "exit", "setboard 8/8/8/8/8/8/8/8 w - - 0 1", "force",
                             "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
                             "post", "analyze", "ping 1"})
        engine.SendLine(line);
    std::string out = engine.ReadUntil("pong 1\n");
    // Analysis goes on after the ping, from Black's position after 1.e4.
    engine.ReadUntil("\n4 ");
    std::string black = engine.ReadUntil("\n");
    engine.SendLine("exit");
    engine.SendLine("setboard 8/8/8/8/8/8/8/8 w - - 0 1");
    engine.SendLine("ping 2");
    out += engine.ReadUntil("pong 2\n");
    EXPECT_FALSE(Has(out, "tellusererror")) << out;
    EXPECT_FALSE(Has(out, "Error")) << out;
    EXPECT_FALSE(Has(black, " e4")) << black;
    EXPECT_TRUE(Has(black, "e5") || Has(black, "c5") || Has(black, "Nf6") || Has(black, "d5") ||
                Has(black, "Nc6") || Has(black, "e6"))
        << black;
}

TEST(XboardAnalysisTest, MemoryAndCoresAreAcceptedAndTheBookIsOn) {
    // With the book on the first move comes without a thinking line.
    std::string book = Piped("xboard\nprotover 2\nmemory 8\ncores 2\npost\nnew\ngo\nping 1\n");
    EXPECT_TRUE(Has(book, "\nmove ")) << book;
    EXPECT_FALSE(Has(book, "Error")) << book;
    EXPECT_FALSE(Has(book, "\n1 ")) << book;
    std::string off = Piped("xboard\nprotover 2\nbook off\npost\nnew\ndepth 3\ngo\nping 1\n");
    EXPECT_TRUE(Has(off, "\n3 ")) << off;
    // "book on" plays from the book at once, without a "rating" first: no
    // statistics block, which follows searched moves only.
    std::string on = Piped("book on\ngo\nquit\n");
    EXPECT_TRUE(Has(on, "book now on.\n")) << on;
    EXPECT_TRUE(Has(on, "My move is: ")) << on;
    EXPECT_FALSE(Has(on, "Rate=")) << on;
    std::string bad = Piped("xboard\nmemory 0\nmemory lots\nping 1\n");
    EXPECT_TRUE(Has(bad, "Error (memory must be 1 to 1024 megabytes): 0\n")) << bad;
    EXPECT_TRUE(Has(bad, "Error (memory must be 1 to 1024 megabytes): lots\n")) << bad;
}

}  // namespace

// xboard's "hard": the engine thinks on the opponent's time over the reply
// its line expects, driven through the engine's standard input.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

// One of xboard's thinking lines: depth, score, time, nodes, the line in SAN.
struct Thought {
    int depth = 0;
    std::vector<std::string> pv;
};

std::vector<Thought> Thoughts(const std::string& text) {
    std::vector<Thought> thoughts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        int depth = 0, score = 0;
        long centiseconds = 0;
        unsigned long nodes = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%d %d %ld %lu%n", &depth, &score, &centiseconds, &nodes,
                        &used) != 4)
            continue;
        Thought thought;
        thought.depth = depth;
        std::istringstream words(line.substr(size_t(used)));
        std::string word;
        while (words >> word) thought.pv.push_back(word);
        thoughts.push_back(thought);
    }
    return thoughts;
}

// The reply the last line before the engine's move expected.
std::string ExpectedReplyIn(const std::string& text) {
    std::vector<Thought> thoughts = Thoughts(text);
    for (auto it = thoughts.rbegin(); it != thoughts.rend(); ++it)
        if (it->pv.size() >= 2) return it->pv[1];
    return "";
}

// An engine under xboard with "hard" and thinking shown, given the setup
// lines, that has just answered "go" from a position after 1.e4 e5 2.Nf3
// Nc6; returns what it printed up to its move.
std::string StartPondering(EngineProcess& engine, const std::vector<std::string>& setup) {
    engine.Start();
    for (const char* line : {"xboard", "protover 2", "book off", "hard", "post"})
        engine.SendLine(line);
    for (const std::string& line : setup) engine.SendLine(line);
    engine.SendLine("setboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    engine.SendLine("go");
    return engine.ReadUntil("move ");
}

TEST(XboardPonderTest, TheExpectedReplyKeepsWhatThePonderSearchFound) {
    EngineProcess engine;
    // A depth cap makes the line, and so the reply pondered on, the same on
    // every run; the time only guards against a slow machine.
    std::string before = StartPondering(engine, {"st 30\nsd 8"});
    std::string reply = ExpectedReplyIn(before);
    ASSERT_FALSE(reply.empty()) << before;
    engine.ReadUntil("\n");
    // Pondering shows its lines on the opponent's time.
    std::string pondered;
    while (!HasFailure() && (Thoughts(pondered).empty() || Thoughts(pondered).back().depth < 5))
        pondered += engine.ReadUntil("\n");
    engine.SendLine(reply);
    std::string after = engine.ReadUntil("move ");
    engine.ReadUntil("\n");
    // No search started again from the first iteration.
    for (const Thought& thought : Thoughts(after)) EXPECT_GE(thought.depth, 5) << after;
    EXPECT_FALSE(Has(after, "Illegal")) << after;
    engine.SendLine("ping 1");
    EXPECT_FALSE(Has(engine.ReadUntil("pong 1\n"), "Illegal"));
}

// Reads lines until a thinking line of at least depth comes (or none does).
std::string ReadThoughtsTo(EngineProcess& engine, int depth) {
    std::string text;
    while (Thoughts(text).empty() || Thoughts(text).back().depth < depth) {
        std::string line = engine.ReadUntil("\n");
        text += line;
        if (line.empty() || line.back() != '\n') break;
    }
    return text;
}

// An engine under xboard with "hard" that has answered "go" from the
// position after the setup lines and ponders on the reply its line
// expects, which is returned. A search stopped inside an iteration may
// leave no reply to ponder on: then the engine sits idle and a fresh one is
// tried.
std::string PonderAfter(EngineProcess& engine, const std::vector<std::string>& setup) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        engine.Stop();
        std::string reply = ExpectedReplyIn(StartPondering(engine, setup));
        engine.ReadUntil("\n");
        std::string thought;
        if (!reply.empty() && engine.ReadUntilWithin("\n", 3000, &thought) &&
            !Thoughts(thought).empty())
            return reply;
    }
    ADD_FAILURE() << "the engine never pondered";
    return "";
}

TEST(XboardPonderTest, PondersAfterASearchItsClockStopped) {
    // A search stopped by its time inside an iteration still showed a line
    // with a reply: the engine ponders on it.
    const std::vector<std::vector<std::string>> setups = {
        {"level 0 10 30", "time 100", "otim 60000"},
        {"st 0.3"},
        {"st 1"},
    };
    for (const std::vector<std::string>& setup : setups) {
        EngineProcess engine;
        const std::string before = StartPondering(engine, setup);
        engine.ReadUntil("\n");
        ASSERT_FALSE(ExpectedReplyIn(before).empty()) << setup[0] << "\n" << before;
        std::string thought;
        EXPECT_TRUE(engine.ReadUntilWithin("\n", 3000, &thought) && !Thoughts(thought).empty())
            << setup[0] << "\n"
            << before << thought;
    }
}

TEST(XboardPonderTest, TheClockSentWhilePonderingTimesTheAnsweringSearch) {
    // With one second on its clock and thirty to come with its move, the
    // engine answers at once and ponders with some thirty seconds on its
    // clock; with the opponent's move xboard reports one second left. The
    // answer must be timed from that second, whether the move was the
    // expected one or not: timed from the thirty it would take some fifteen.
    for (bool expected : {true, false}) {
        EngineProcess engine;
        std::string reply = PonderAfter(engine, {"level 0 10 30", "time 100", "otim 60000"});
        ASSERT_FALSE(reply.empty());
        ReadThoughtsTo(engine, 4);
        std::string move = expected ? reply : reply == "a6" ? "h6" : "a6";
        auto sent = std::chrono::steady_clock::now();
        engine.Send("time 100\notim 60000\n" + move + "\n");
        std::string after = engine.ReadUntil("move ");
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_LT(seconds, 5.0) << move << "\n" << after;
        EXPECT_FALSE(Has(after, "Illegal")) << move << "\n" << after;
    }
}

TEST(XboardPonderTest, AFixedTimePerMoveOutlivesThePonderSearch) {
    // Under "st 1" every answer takes at most the second, whether the
    // opponent played the reply pondered on or another move, and so does
    // the answer after that.
    for (bool expected : {true, false}) {
        EngineProcess engine;
        std::string reply = PonderAfter(engine, {"st 1"});
        ASSERT_FALSE(reply.empty());
        std::string move = expected ? reply : reply == "a6" ? "h6" : "a6";
        for (int answer = 0; answer < 2; ++answer) {
            auto start = std::chrono::steady_clock::now();
            engine.SendLine(move);
            std::string after = engine.ReadUntil("move ");
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LT(seconds, 3.0) << move << "\n" << after;
            EXPECT_FALSE(Has(after, "Illegal")) << move << "\n" << after;
            // The next move: whatever reply the engine expects, or a quiet
            // one when it expects none.
            engine.ReadUntil("\n");
            move = ExpectedReplyIn(after);
            if (move.empty()) break;
        }
    }
}

TEST(XboardPonderTest, AnotherMoveOrCommandLeavesTheGameAsWithoutPondering) {
    struct Case {
        const char* lines;  // sent while the engine ponders
        bool answers;       // the engine answers with a move
        const char* check;  // "reply": the expected reply is legal again;
                            // "own": the engine's own move is
    } cases[] = {
        {"OTHER", true, nullptr},
        {"force", false, "reply"},
        {"undo", false, "own"},
        {"new", false, nullptr},
    };
    for (const Case& c : cases) {
        EngineProcess engine;
        std::string before = StartPondering(engine, {"sd 4"});
        std::string reply = ExpectedReplyIn(before);
        ASSERT_FALSE(reply.empty()) << before;
        std::string engineMove = engine.ReadUntil("\n");
        engineMove.pop_back();
        std::string lines = c.lines;
        // Whichever of two quiet moves the line did not expect.
        if (lines == "OTHER") lines = reply == "a6" ? "h6" : "a6";
        engine.SendLine(lines);
        engine.SendLine("ping 2");
        std::string answer = engine.ReadUntil("pong 2\n");
        EXPECT_EQ(Has(answer, "move "), c.answers) << c.lines << "\n" << answer;
        EXPECT_FALSE(Has(answer, "Illegal")) << c.lines << "\n" << answer;
        if (!c.check) continue;
        engine.SendLine("force");
        engine.SendLine(std::string(c.check) == "own" ? engineMove : reply);
        engine.SendLine("ping 3");
        std::string check = engine.ReadUntil("pong 3\n");
        EXPECT_FALSE(Has(check, "Illegal")) << c.lines << "\n" << check;
        EXPECT_FALSE(Has(check, "Error")) << c.lines << "\n" << check;
    }
}

TEST(XboardPonderTest, PipedScriptPlaysTheSameGameHardOrEasy) {
    // Piped, the reply may be queued before the engine moves. The game must
    // stay legal and the engine answer each move, pondering or not.
    for (const char* mode : {"hard", "easy"}) {
        EngineProcess engine;
        engine.Start();
        engine.Send(std::string("xboard\nprotover 2\nbook off\n") + mode +
                    "\nsd 3\ne2e4\nd2d4\nping 1\n");
        std::string out = engine.ReadUntil("pong 1\n");
        size_t first = out.find("move ");
        ASSERT_NE(first, std::string::npos) << mode << out;
        EXPECT_NE(out.find("move ", first + 1), std::string::npos) << mode << out;
        EXPECT_FALSE(Has(out, "Illegal")) << mode << out;
    }
}

}  // namespace

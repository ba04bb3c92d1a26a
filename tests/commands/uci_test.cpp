// The UCI mode driven through the engine's standard input with the traffic a
// chess interface sends: a game at a clock, an endless analysis stopped by
// the interface, a position with hundreds of moves, and bad input.
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

class UciSession : public ::testing::Test {
   protected:
    void SetUp() override {
        engine.Start();
        engine.SendLine("uci");
        std::string hello = engine.ReadUntil("uciok\n");
        ASSERT_TRUE(Has(hello, "id name Kestrel " KESTREL_VERSION "\n")) << hello;
        ASSERT_TRUE(Has(hello, "option name Hash type spin")) << hello;
        ASSERT_TRUE(Has(hello, "option name OwnBook type check default true\n")) << hello;
        ASSERT_TRUE(Has(hello, "option name Move Overhead type spin default 300 min 0 max 5000\n"))
            << hello;
    }

    // Sends the lines and then "isready": what came before "readyok".
    std::string Ask(const std::string& lines) {
        engine.Send(lines);
        engine.SendLine("isready");
        return engine.ReadUntil("readyok\n");
    }

    // Sends the lines, the last a "go": what came up to the bestmove line.
    std::string Search(const std::string& lines) {
        engine.Send(lines);
        std::string answer = engine.ReadUntil("bestmove ");
        return answer + engine.ReadUntil("\n");
    }

    // The move of the "bestmove" line in text, or "".
    static std::string BestMove(const std::string& text) {
        size_t at = text.rfind("bestmove ");
        if (at == std::string::npos) return "";
        std::istringstream line(text.substr(at + 9));
        std::string move;
        line >> move;
        return move;
    }

    EngineProcess engine;
};

TEST_F(UciSession, PlaysAGameAtAClockAgainstItself) {
    // The interface keeps the game and sends it whole before every search,
    // with both clocks; each answer must be legal in the position sent, or
    // the next "position" would be refused.
    Ask("setoption name Hash value 8\nucinewgame\n");
    std::string moves;
    long clock[2] = {4000, 4000};
    for (int ply = 0; ply < 24; ++ply) {
        std::string position = "position startpos" + (moves.empty() ? "" : " moves" + moves);
        engine.SendLine(position);
        engine.SendLine("go wtime " + std::to_string(clock[0]) + " btime " +
                        std::to_string(clock[1]) + " winc 100 binc 100");
        std::string answer = engine.ReadUntil("\n" + std::string("bestmove"));
        answer += engine.ReadUntil("\n");
        ASSERT_FALSE(Has(answer, "refused")) << position << "\n" << answer;
        std::string move = BestMove(answer);
        ASSERT_GE(move.size(), 4u) << answer;
        if (move == "0000") break;  // the game is over
        moves += " " + move;
        clock[ply % 2] -= 50;
    }
    std::string last = Ask("position startpos moves" + moves + "\n");
    EXPECT_FALSE(Has(last, "refused")) << moves << "\n" << last;
}

TEST_F(UciSession, InfiniteSearchAnswersIsreadyAndStopsOnlyWhenTold) {
    Ask("setoption name OwnBook value false\nposition startpos moves e2e4\n");
    engine.SendLine("go infinite");
    engine.SendLine("isready");
    // readyok comes during the search, without a bestmove.
    std::string during = engine.ReadUntil("readyok\n");
    EXPECT_FALSE(Has(during, "bestmove")) << during;
    // On a busy machine the first iterations may come before the answer.
    if (!Has(during, "info depth 3 ")) engine.ReadUntil("info depth 3 ");
    engine.SendLine("stop");
    std::string after = engine.ReadUntil("\n" + std::string("bestmove"));
    after += engine.ReadUntil("\n");
    std::string move = BestMove(after);
    std::set<std::string> replies = {"e7e5", "e7e6", "c7c5", "c7c6", "d7d5", "d7d6", "g8f6",
                                     "b8c6", "g7g6", "b7b6", "a7a6", "h7h6", "f7f5", "f7f6",
                                     "a7a5", "b7b5", "g7g5", "h7h5", "b8a6", "g8h6"};
    EXPECT_TRUE(replies.count(move)) << after;
    EXPECT_TRUE(Has(after, " pv ")) << after;
    // A mate found ends the thinking but not the waiting for "stop".
    Ask("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\n");
    engine.SendLine("go infinite");
    engine.ReadUntil("score mate 1");
    engine.SendLine("isready");
    std::string waiting = engine.ReadUntil("readyok\n");
    EXPECT_FALSE(Has(waiting, "bestmove")) << waiting;
    engine.SendLine("stop");
    EXPECT_EQ(BestMove(engine.ReadUntil("bestmove a1a8\n")), "a1a8");
}

TEST_F(UciSession, PositionsWithHundredsOfMoves) {
    // Pawn steps on seven files with knight journeys between them: 588
    // half-moves, of which only the moves since the last pawn step can matter
    // for repetitions.
    std::string moves;
    int count = 0;
    for (int step = 0; step < 2; ++step)
        for (char file = 'a'; file <= 'g'; ++file) {
            moves += std::string(" ") + file + char('2' + step) + file + char('3' + step);
            moves += std::string(" ") + file + char('7' - step) + file + char('6' - step);
            for (int trip = 0; trip < 10; ++trip) moves += " g1h3 g8h6 h3g1 h6g8";
            count += 42;
        }
    ASSERT_EQ(count, 588);
    Ask("setoption name OwnBook value false\n");
    std::string answer = Search("position startpos moves" + moves + "\ngo depth 3\n");
    EXPECT_FALSE(Has(answer, "refused")) << answer.substr(0, 300);
    std::string move = BestMove(answer);
    EXPECT_GE(move.size(), 4u) << answer;
    // 400 knight trips without a pawn move or capture cannot fit: the moves
    // that fit stand, and the rest is refused with a word.
    std::string shuffles;
    for (int trip = 0; trip < 400; ++trip) shuffles += " g1h3 g8h6 h3g1 h6g8";
    std::string cut = Search("position startpos moves" + shuffles + "\ngo depth 3\n");
    EXPECT_TRUE(Has(cut, "half-moves without a capture or pawn move: kept the position after move"))
        << cut.substr(0, 300);
    EXPECT_EQ(BestMove(cut).size(), 4u) << cut.substr(0, 300);
}

TEST_F(UciSession, BadInputIsAnsweredAndChangesNothing) {
    struct Case {
        std::string input;
        const char* answer;
    };
    // A position with one legal move (the king must take the queen on g2):
    // whatever is refused after it, "go" still finds that move.
    Ask("setoption name OwnBook value false\nposition fen 7k/8/8/8/8/8/6q1/7K w - - 0 1\n");
    Case bad[] = {
        {"frobnicate", "info string unknown command: frobnicate"},
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "info string position refused: illegal FEN"},
        {"position fen 7k/8/8/8/8/8/8/K6Q w - - 0 1 moves h1h8", "position refused"},
        {"position", "info string position refused: startpos or fen expected"},
        {"position middle", "startpos or fen expected, not middle"},
        {"position startpos e2e4", "moves expected, not e2e4"},
        {"setoption name Hash value 0", "info string Hash must be 1 to 1024"},
        {"setoption name Hash value 5000", "info string Hash must be 1 to 1024"},
        {"setoption name Hash value lots", "info string Hash must be 1 to 1024"},
        {"setoption name OwnBook value maybe", "info string OwnBook must be true or false"},
        {"setoption name BookMode value sometimes", "info string BookMode must be"},
        {"setoption name Contempt value 10", "info string no option named \"Contempt\""},
        {"setoption Hash 8", "info string setoption refused: name expected"},
        {"setoption name Threads value 0", "info string Threads must be 1 to 64, not \"0\""},
        {"setoption name Threads value 65", "info string Threads must be 1 to 64"},
        {"setoption name Threads value all", "info string Threads must be 1 to 64"},
        {"setoption name MultiPV value 0", "info string MultiPV must be 1 to 32"},
        {"setoption name MultiPV value 33", "info string MultiPV must be 1 to 32"},
        {"setoption name Move Overhead value -1", "info string Move Overhead must be 0 to 5000"},
        {"setoption name Ponder value sometimes", "info string Ponder must be true or false"},
        {"setoption name UCI_AnalyseMode value 1", "UCI_AnalyseMode must be true or false"},
        {"setoption name UCI_LimitStrength value yes", "UCI_LimitStrength must be true or false"},
        {"setoption name UCI_Elo value 249",
         "info string UCI_Elo must be 250 to 2000, not \"249\""},
        {"setoption name UCI_Elo value 2001", "info string UCI_Elo must be 250 to 2000"},
        {"setoption name UCI_Elo value strong", "info string UCI_Elo must be 250 to 2000"},
        {"setoption name Seed value -1", "info string Seed must be 0 (a new one each game)"},
        {"stop", "info string stop: no search is running"},
        {"ponderhit", "info string ponderhit: no search is running"},
        {std::string(20000, 'x'), "info string line too long"},
        {"position startpos moves" + std::string(20000, ' ') + "e2e4", "line too long"},
    };
    for (const Case& c : bad) {
        std::string out = Ask(c.input + "\n");
        EXPECT_TRUE(Has(out, c.answer)) << c.input.substr(0, 80) << "\n" << out;
        EXPECT_FALSE(Has(out, "bestmove")) << c.input.substr(0, 80) << "\n" << out;
    }
    // Unknown words before a command are skipped, as the protocol asks.
    EXPECT_TRUE(Has(Ask("joho debug on\n"), "info string ignored before debug: joho"));
    std::string go = Search("go depth 2\n");
    EXPECT_EQ(BestMove(go), "h1g2") << go;
    // Rights the position cannot have are dropped with an info line, never
    // a bare one.
    std::string dropped = Ask("position fen 4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1\n");
    EXPECT_EQ(dropped, "info string dropped castling rights Qkq: not possible here\nreadyok\n");
}

// Every "go" gets exactly one bestmove: values out of range are taken as
// the nearest in range and a search of at least depth 1 answers, a "go"
// before any position searches the start position, and a position without
// moves answers 0000 at once.
TEST_F(UciSession, EveryGoGetsExactlyOneBestmove) {
    std::string first = Search("setoption name OwnBook value false\ngo depth 2\n");
    EXPECT_TRUE(Has(first, "searching the start position")) << first;
    EXPECT_TRUE(Has(first, "info depth 2 ")) << first;
    // Deeper than the search reaches: it thinks until told to stop.
    Ask("position startpos moves e2e4\n");
    engine.SendLine("go depth 64");
    engine.ReadUntil("info depth 3 ");
    std::string deep = Search("stop\n");
    EXPECT_EQ(BestMove(deep).size(), 4u) << deep;
    EXPECT_EQ(Ask(""), "readyok\n");
    const char* gos[] = {
        "go depth 0",
        "go depth -3",
        "go movetime 0",
        "go movetime -5",
        "go nodes 0",
        "go depth many movetime 200",
        "go wtime 1000 btime 1000 movestogo 0",
        "go wtime -50 btime -50",
        "go wtime 0 btime 0 winc 0 binc 0",
        "go mate 0",
    };
    Ask("position startpos moves e2e4\n");
    for (const char* go : gos) {
        std::string out = Search(std::string(go) + "\n");
        EXPECT_TRUE(Has(out, "info depth 1 ")) << go << "\n" << out;
        EXPECT_EQ(BestMove(out).size(), 4u) << go << "\n" << out;
        // Nothing more: the next line the engine sends is the readyok.
        EXPECT_EQ(Ask(""), "readyok\n") << go;
    }
    std::string mated = Search("position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 5\n");
    EXPECT_EQ(BestMove(mated), "0000") << mated;
}

TEST_F(UciSession, NodesSearchMovesAndTheLastLineBeforeTheMove) {
    Ask("setoption name OwnBook value false\nposition startpos moves d2d4 d7d5\n");
    for (long budget : {1000L, 5000L, 30000L}) {
        std::string out = Search("go nodes " + std::to_string(budget) + "\n");
        size_t last = out.rfind("\ninfo ");
        ASSERT_NE(last, std::string::npos) << out;
        std::istringstream line(out.substr(out.find(" nodes ", last) + 7));
        long nodes = 0;
        line >> nodes;
        EXPECT_GE(nodes, budget) << out;
        EXPECT_LE(nodes, budget + 300) << out;
        // The line before the move carries its score.
        EXPECT_TRUE(Has(out.substr(last), " score cp ")) << out;
    }
    for (int round = 0; round < 2; ++round) {
        std::string out = Search("go depth 4 searchmoves a2a3 h2h3\n");
        std::string move = BestMove(out);
        EXPECT_TRUE(move == "a2a3" || move == "h2h3") << out;
        EXPECT_FALSE(Has(out, " pv c")) << out;
    }
}

// On several threads the interface sees one search: one line per
// iteration, the nodes of all threads, one bestmove for each go, stop and
// ponderhit obeyed.
TEST_F(UciSession, ThreadsSearchAsOneForTheInterface) {
    std::string hello = Ask("uci\n");
    EXPECT_TRUE(Has(hello, "option name Threads type spin default 1 min 1 max 64\n")) << hello;
    Ask("setoption name OwnBook value false\nsetoption name Threads value 3\n");
    std::string out = Search("position startpos moves e2e4 e7e5\ngo depth 6\n");
    for (int depth = 1; depth <= 6; depth++)
        EXPECT_TRUE(Has(out, "info depth " + std::to_string(depth) + " ")) << out;
    EXPECT_FALSE(Has(out, "info depth 7 ")) << out;
    EXPECT_EQ(BestMove(out).size(), 4u) << out;

    engine.SendLine("go infinite");
    engine.ReadUntil("info depth 4 ");
    std::string stopped = Search("stop\n");
    EXPECT_EQ(BestMove(stopped).size(), 4u) << stopped;
    EXPECT_EQ(Ask(""), "readyok\n");

    engine.SendLine("go ponder wtime 2000 btime 2000");
    engine.ReadUntil("info depth 3 ");
    std::string hit = Search("ponderhit\n");
    EXPECT_EQ(BestMove(hit).size(), 4u) << hit;
    EXPECT_EQ(Ask(""), "readyok\n");

    std::string restricted = Search("go depth 5 searchmoves a2a3 h2h3\n");
    std::string move = BestMove(restricted);
    EXPECT_TRUE(move == "a2a3" || move == "h2h3") << restricted;
}

TEST_F(UciSession, IsreadyIsAnsweredAtOnceWhateverIsQueued) {
    Ask("setoption name OwnBook value false\nposition startpos\n");
    engine.SendLine("go infinite");
    engine.ReadUntil("info depth 2 ");
    // Queued behind a line that waits for the search to end.
    engine.Send("position startpos moves e2e4\nisready\n");
    std::string ready = engine.ReadUntil("readyok\n");
    EXPECT_FALSE(Has(ready, "bestmove")) << ready;
    engine.SendLine("stop");
    std::string out = engine.ReadUntil("bestmove ");
    out += engine.ReadUntil("\n");
    EXPECT_EQ(BestMove(out).size(), 4u) << out;
}

// The book answers a game's search only: the clocks, or no limit at all.
// Whatever an analysis asks (a fixed time, depth or node count, a mate,
// an endless search, UCI_AnalyseMode) is searched in a book position too
// and shows its lines and score.
TEST_F(UciSession, OnlyAGamesSearchIsAnsweredFromTheBook) {
    struct Case {
        const char* lines;  // ending with the "go"
        bool fromBook;
    } cases[] = {
        {"go wtime 60000 btime 60000 winc 1000 binc 1000\n", true},
        {"go wtime 60000 btime 60000 movestogo 20\n", true},
        {"go\nstop\n", true},
        {"go movetime 300\n", false},
        {"go depth 3\n", false},
        {"go nodes 20000\n", false},
        {"go mate 2\n", false},
        {"go infinite\nstop\n", false},
        {"go wtime 60000 btime 60000 depth 3\n", false},
        {"go wtime 60000 btime 60000 searchmoves d2d4 g1f3\n", false},
        {"setoption name UCI_AnalyseMode value true\ngo wtime 60000 btime 60000\n", false},
    };
    for (const Case& c : cases) {
        Ask("setoption name UCI_AnalyseMode value false\nucinewgame\n"
            "position startpos moves e2e4 e7e5\n");
        std::string out = Search(c.lines);
        // A search shows at least its first iteration's line with a score.
        EXPECT_EQ(!Has(out, "info depth 1 "), c.fromBook) << c.lines << out;
        EXPECT_EQ(!Has(out, " score "), c.fromBook) << c.lines << out;
        EXPECT_EQ(BestMove(out).size(), 4u) << c.lines << out;
    }
}

// A move the position does not allow ends the list: the moves before it
// stand and the next "go" searches their position, the one the interface
// shows (here one where a single move is legal, unlike the one before).
TEST_F(UciSession, ARefusedMoveKeepsThePositionOfTheMovesBeforeIt) {
    Ask("setoption name OwnBook value false\nposition startpos moves d2d4\n");
    struct Case {
        const char* moves;
        const char* answer;
    } cases[] = {
        // Black's queen checks from g2: only the king's capture is legal.
        {"f2g2 a1a2", "info string move 2, a1a2, is not legal: kept the position after move 1"},
        {"f2g2 banana", "move 2, banana, is not legal: kept the position after move 1"},
        {"f2g2 h1g2 h8g8 g2g3 g8h8 e1e2", "move 6, e1e2, is not legal"},
    };
    for (const Case& c : cases) {
        std::string out =
            Ask(std::string("position fen 7k/8/8/8/8/8/5q2/7K b - - 0 1 moves ") + c.moves + "\n");
        EXPECT_TRUE(Has(out, c.answer)) << c.moves << "\n" << out;
        EXPECT_FALSE(Has(out, "refused")) << out;
    }
    Ask("position fen 7k/8/8/8/8/8/5q2/7K b - - 0 1 moves f2g2 e2e5\n");
    std::string go = Search("go depth 2\n");
    EXPECT_EQ(BestMove(go), "h1g2") << go;
    // Refused at the first move: the set-up position itself stands.
    Ask("position startpos moves e2e5\n");
    EXPECT_EQ(BestMove(Search("go depth 1\n")).size(), 4u);
    EXPECT_TRUE(Has(Ask("position startpos moves e2e5\n"),
                    "move 1, e2e5, is not legal: kept the position after move 0"));
}

TEST_F(UciSession, MultiPvShowsSeveralLinesEachWithItsScore) {
    Ask("setoption name OwnBook value false\nsetoption name MultiPV value 3\n");
    std::string out = Search("position startpos moves e2e4 e7e5\ngo depth 4\n");
    std::set<std::string> firsts;
    for (int k = 1; k <= 3; ++k) {
        std::string tag = "info depth 4 ";
        size_t at = out.find(" multipv " + std::to_string(k) + " score ", out.find(tag));
        ASSERT_NE(at, std::string::npos) << k << "\n" << out;
        size_t pv = out.find(" pv ", at);
        ASSERT_NE(pv, std::string::npos) << out;
        firsts.insert(out.substr(pv + 4, 4));
    }
    EXPECT_EQ(firsts.size(), 3u) << out;
    EXPECT_FALSE(Has(out, "multipv 4")) << out;
    // One line: no multipv field at all.
    std::string one = Search("setoption name MultiPV value 1\ngo depth 3\n");
    EXPECT_FALSE(Has(one, "multipv")) << one;
}

// "go ponder" thinks without end until "ponderhit" turns it into the timed
// search (then the move comes within its time) or "stop" ends it.
TEST_F(UciSession, PonderingUntilPonderhitOrStop) {
    std::string hello =
        Ask("setoption name OwnBook value false\nsetoption name Ponder value true\n");
    EXPECT_FALSE(Has(hello, "info string")) << hello;
    Ask("position startpos moves e2e4 e7e5 g1f3\n");
    engine.SendLine("go ponder wtime 2000 btime 2000");
    engine.ReadUntil("info depth 3 ");
    usleep(1500 * 1000);  // more than this move's share of the 2 s clock
    std::string waiting = Ask("");
    EXPECT_FALSE(Has(waiting, "bestmove")) << waiting;
    auto hit = std::chrono::steady_clock::now();
    engine.SendLine("ponderhit");
    std::string out = engine.ReadUntil("bestmove ");
    out += engine.ReadUntil("\n");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - hit).count();
    EXPECT_LT(seconds, 1.0) << out;
    EXPECT_EQ(BestMove(out).size(), 4u) << out;

    engine.SendLine("go ponder wtime 2000 btime 2000");
    engine.ReadUntil("info depth 2 ");
    engine.SendLine("stop");
    out = engine.ReadUntil("bestmove ");
    out += engine.ReadUntil("\n");
    EXPECT_EQ(BestMove(out).size(), 4u) << out;
}

TEST_F(UciSession, StopAndQuitDuringASearchGiveALegalMoveFirst) {
    Ask("setoption name OwnBook value false\nposition startpos\n");
    engine.SendLine("go infinite");
    engine.ReadUntil("info depth 2 ");
    engine.SendLine("quit");
    std::string out = engine.ReadToEnd();
    EXPECT_TRUE(Has(out, "bestmove ")) << out;
    EXPECT_EQ(BestMove(out).size(), 4u) << out;
    EXPECT_EQ(engine.ExitStatus(), 0);
}

TEST_F(UciSession, NodeAndDepthLimitsEndTheSearch) {
    Ask("setoption name OwnBook value false\nposition startpos moves d2d4 d7d5\n");
    std::string depth = Search("go depth 4\n");
    EXPECT_TRUE(Has(depth, "info depth 4 ")) << depth;
    EXPECT_FALSE(Has(depth, "info depth 5 ")) << depth;
    EXPECT_EQ(BestMove(depth).size(), 4u) << depth;
    std::string nodes = Search("go nodes 20000\n");
    EXPECT_EQ(BestMove(nodes).size(), 4u) << nodes;
    std::string timed = Search("go movetime 200\n");
    EXPECT_EQ(BestMove(timed).size(), 4u) << timed;
}

TEST_F(UciSession, TheFenHalfMoveClockCountsTowardTheFiftyMoveRule) {
    // Queen against king: won, unless the quiet move reaches the hundredth
    // half-move without a capture or pawn move.
    struct Case {
        const char* clock;
        bool drawn;
    } cases[] = {{"99", true}, {"0", false}};
    for (const Case& c : cases) {
        std::string out = Search(std::string("position fen 7k/8/8/8/8/8/8/KQ6 w - - ") + c.clock +
                                 " 80 moves b1b2\ngo depth 4\n");
        EXPECT_EQ(Has(out, "info depth 4 seldepth 4 score cp 0 "), c.drawn) << c.clock << out;
    }
}

TEST_F(UciSession, BookIsOnUnlessTheInterfaceTurnsItOff) {
    // A book move comes without a search: no thinking line before it.
    std::string book = Search("position startpos\ngo wtime 60000 btime 60000\n");
    EXPECT_FALSE(Has(book, "info depth 1 ")) << book;
    EXPECT_EQ(BestMove(book).size(), 4u) << book;
    std::string searched =
        Search("setoption name OwnBook value false\nposition startpos\ngo depth 3\n");
    EXPECT_TRUE(Has(searched, "info depth 3 ")) << searched;
}

// UCI_LimitStrength with UCI_Elo weakens a game's search (shallow, quick,
// repeatable from the seed); an analysis stays at full strength.
TEST_F(UciSession, LimitStrengthWeakensGamesButNeverAnalysis) {
    engine.SendLine("uci");
    std::string hello = engine.ReadUntil("uciok\n");
    EXPECT_TRUE(Has(hello, "option name UCI_LimitStrength type check default false\n")) << hello;
    EXPECT_TRUE(Has(hello, "option name UCI_Elo type spin default 2000 min 150 max 2000\n"))
        << hello;
    EXPECT_TRUE(Has(hello, "option name Seed type spin default 0 min 0 max 2147483647\n")) << hello;
    Ask("setoption name OwnBook value false\nsetoption name UCI_LimitStrength value true\n"
        "setoption name UCI_Elo value 400\nsetoption name Seed value 3\n");
    const std::string game = "position startpos moves e2e4 e7e5 g1f3\ngo wtime 60000 btime 60000\n";
    std::string weak = Search(game);
    EXPECT_FALSE(Has(weak, "info depth 2 ")) << weak;
    EXPECT_EQ(BestMove(Search(game)), BestMove(weak));
    // Whatever move the level plays, the last line shown is that move's, so
    // that an interface never shows one move's score beside another move.
    std::set<std::string> played;
    Ask("setoption name UCI_Elo value 150\n");  // the weakest, the most wayward
    for (int seed = 1; seed <= 8; ++seed) {
        Ask("setoption name Seed value " + std::to_string(seed) + "\n");
        const std::string shown = Search(game);
        const std::string best = BestMove(shown);
        played.insert(best);
        // Each line's score and first move; the last is the one before bestmove.
        std::vector<std::pair<std::string, std::string>> lines;
        std::istringstream in(shown);
        for (std::string line; std::getline(in, line);) {
            const size_t score = line.find(" score "), pv = line.find(" pv ");
            if (line.rfind("info ", 0) != 0 || score == std::string::npos ||
                pv == std::string::npos)
                continue;
            std::istringstream first(line.substr(pv + 4));
            std::string move;
            first >> move;
            lines.push_back({move, line.substr(score, line.find(" nodes ") - score)});
        }
        ASSERT_GE(lines.size(), 2u) << shown;
        EXPECT_EQ(lines.back().first, best) << shown;
        EXPECT_EQ(lines[lines.size() - 2], lines.back()) << shown;
    }
    EXPECT_GE(played.size(), 2u) << "the seeds chose among several moves";
    engine.SendLine("go infinite");
    EXPECT_TRUE(Has(engine.ReadUntil("info depth 4 "), "info depth 3 "));
    engine.SendLine("stop");
    EXPECT_NE(BestMove(engine.ReadUntil("bestmove ") + engine.ReadUntil("\n")), "");
}

}  // namespace

#include <fcntl.h>

#include <cstring>
#include <ctime>

#include "commands/dispatch.h"
#include "commands/lifecycle.h"
#include "records/pgn.h"
#include "records_fixture.h"
#include "search/flags.h"

namespace {

class PgnWriteTest : public RecordsTest {
   protected:
    static std::string Today() {
        std::time_t now = std::time(nullptr);
        char text[16];
        std::strftime(text, sizeof text, "%Y.%m.%d", std::localtime(&now));
        return text;
    }
    // A history of n half-moves with the given SAN text, without comments.
    static void FakeHistory(int n, const char* san) {
        for (int i = 0; i < n; ++i) {
            std::strcpy(gameHistory[i].san, san);
            gameHistory[i].comment = nullptr;
        }
        historyTop = n - 1;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(PgnWriteTest, NewGameWritesTheFixedTagsAndEmptyMovetext) {
    playerName[0] = 0;
    myRating = opponentRating = 0;
    computerSide = BLACK;
    ASSERT_EQ(WritePgn("new.pgn", "", 0), 0);
    EXPECT_EQ(ReadFile("new.pgn"),
              "[Event \"\"]\n[Site \"\"]\n[Date \"" + Today() +
                  "\"]\n[Round \"\"]\n[White \"\"]\n[Black \"Kestrel " KESTREL_VERSION
                  "\"]\n"
                  "[WhiteELO \"0\"]\n[BlackELO \"0\"]\n[Result \"\"]\n\n\n\n");

    // The engine playing White with a named opponent and ratings.
    std::strcpy(playerName, "Opponent");
    myRating = 2100;
    opponentRating = 1900;
    computerSide = WHITE;
    ASSERT_EQ(WritePgn("white.pgn", nullptr, 0), 0);
    std::string text = ReadFile("white.pgn");
    EXPECT_NE(text.find("[White \"Kestrel " KESTREL_VERSION "\"]\n[Black \"Opponent\"]\n"
                        "[WhiteELO \"2100\"]\n[BlackELO \"1900\"]\n"),
              std::string::npos);
    playerName[0] = 0;
    myRating = opponentRating = 0;
}

TEST_F(PgnWriteTest, ResultTextGivesTheResultTagUpToItsFirstBlankOrBrace) {
    struct Case {
        const char* resultText;
        const char* tag;
    };
    const Case cases[] = {
        {"1/2-1/2 {agreed}", "[Result \"1/2-1/2\"]\n"},
        {"1-0{mate}", "[Result \"1-0\"]\n"},
        {" 0-1", "[Result \"\"]\n"},
        {"*", "[Result \"*\"]\n"},
    };
    Load("1. e4 e5\n");
    for (const Case& c : cases) {
        ASSERT_EQ(WritePgn("r.pgn", c.resultText, 0), 0);
        std::string text = ReadFile("r.pgn");
        EXPECT_NE(text.find(c.tag), std::string::npos) << c.resultText;
        EXPECT_NE(text.find(std::string("1. e4 e5 ") + c.resultText + "\n\n"), std::string::npos)
            << text;
    }
    // A Result tag of the loaded game wins over the result text.
    Load("[Result \"0-1\"]\n1. e4 e5\n");
    ASSERT_EQ(WritePgn("r.pgn", "1-0", 0), 0);
    EXPECT_NE(ReadFile("r.pgn").find("[Result \"0-1\"]\n"), std::string::npos);
}

TEST_F(PgnWriteTest, MovetextBreaksBeforeColumnEighty) {
    FakeHistory(40, "e4");
    ASSERT_EQ(WritePgn("long.pgn", "1-0", 0), 0);
    std::string text = ReadFile("long.pgn");
    std::vector<std::string> lines = Lines(text.substr(text.find("\n\n") + 2));
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        EXPECT_LE(line.size(), 79u) << line;
        bool last = i + 2 == lines.size() || lines[i + 1].empty();
        if (!last) {
            EXPECT_NE(line.back(), ' ') << line;
        }
        joined += line + (last ? "" : " ");
    }
    std::string expected;
    for (int i = 0; i < 40; ++i)
        expected += (i % 2 ? "" : std::to_string(i / 2 + 1) + ". ") + "e4 ";
    EXPECT_EQ(joined, expected + "1-0");
}

TEST_F(PgnWriteTest, CommentsAndKeptTagsAreWrittenAsRead) {
    Load("[WhiteElo \"2345\"]\n[ECO \"C20\"]\n{start}\n1. e4 {best} e5 2. Nf3 $1 *");
    ASSERT_EQ(WritePgn("c.pgn", "", 0), 0);
    std::string text = ReadFile("c.pgn");
    EXPECT_NE(text.find("[WhiteELO \"2345\"]\n"), std::string::npos);
    EXPECT_NE(
        text.find(
            "[Result \"\"]\n[ECO \"C20\"]\n\n\n{start}\n\n1. e4 \n{best}\ne5 2. Nf3 \n$1\n\n\n"),
        std::string::npos)
        << text;
}

TEST_F(PgnWriteTest, AppendingKeepsWhatWasThere) {
    WriteFile("games.pgn", "[Event \"old\"]\n\n1. d4 *");  // no final newline
    Load("1. e4 e5 *");
    ASSERT_EQ(WritePgn("games.pgn", "", 1), 0);
    ASSERT_EQ(WritePgn("games.pgn", "", 1), 0);
    std::string text = ReadFile("games.pgn");
    EXPECT_EQ(text.rfind("[Event \"old\"]\n\n1. d4 *\n[Event \"\"]", 0), 0u) << text;
    size_t first = text.find("1. e4 e5 \n\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("1. e4 e5 \n\n", first + 1), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");

    // Each appended game reads back.
    int fd = open("games.pgn", O_RDONLY);
    SetPgnInput(fd);
    pgnMode = PGN_LOAD;
    std::vector<std::string> games;
    for (int code = 0; (NewGame(), code = ScanPgnGame()) != 2;) games.push_back(Moves());
    SetPgnInput(-1);
    close(fd);
    EXPECT_EQ(games, (std::vector<std::string>{"d4", "e4 e5", "e4 e5"}));
}

TEST_F(PgnWriteTest, UnwritablePathIsReported) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(WritePgn("no-such-dir/x.pgn", "", 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot write to file no-such-dir/x.pgn\n");
}

// Save then load gives the same moves, tags and comments back, for every game
// of the excerpt and the exported samples.
TEST_F(PgnWriteTest, SavedGamesLoadBackUnchanged) {
    auto current = [] {
        std::string g = Moves() + "\n";
        for (int i = 0; i <= historyTop; ++i) g += Comment(i) + "|";
        for (const char* tag :
             {pgnTags.event, pgnTags.site, pgnTags.date, pgnTags.round, pgnTags.white,
              pgnTags.black, pgnTags.result, pgnTags.extraTags, pgnTags.initialComment})
            g += "\n" + Text(tag);
        // Absent ratings are written as the engine's ratings, 0 here.
        for (const char* elo : {pgnTags.whiteElo, pgnTags.blackElo}) g += elo ? elo : "0";
        return g;
    };
    int checked = 0;
    for (const char* file : {"masters-excerpt.pgn", "site-export.pgn", "bom-crlf-fen.pgn"}) {
        int fd = open(Fixture(file).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        for (int game = 0;; ++game) {
            SetPgnInput(-1);
            // Rescan from the start up to this game: the reader keeps one game.
            lseek(fd, 0, SEEK_SET);
            SetPgnInput(fd);
            pgnMode = PGN_LOAD;
            int code = 0;
            testing::internal::CaptureStdout();
            for (int i = 0; i <= game; ++i) {
                NewGame();
                code = ScanPgnGame();
            }
            std::fflush(stdout);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << file << " game " << game;
            if (code == 2) break;
            std::string before = current();
            ASSERT_EQ(WritePgn("round.pgn", "", 0), 0);
            Load(ReadFile("round.pgn"));
            EXPECT_EQ(current(), before) << file << " game " << game;
            ++checked;
            if (game == 20) break;  // the rescans grow quadratically
        }
        SetPgnInput(-1);
        close(fd);
    }
    EXPECT_GT(checked, 20);
}

}  // namespace

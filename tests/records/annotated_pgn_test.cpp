// PGN as annotated databases and sites publish it: comments inside
// variations, long annotated move tokens, impossible FEN rights, bad games
// among good ones, several games in a file, file names with blanks.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "records/book.h"
#include "records/bookbuild.h"
#include "records/epd.h"
#include "records/epdfile.h"
#include "records/pgn.h"
#include "records_fixture.h"
#include "search/flags.h"

namespace {

class AnnotatedPgnTest : public RecordsTest {
   protected:
    void SetUp() override {
        RecordsTest::SetUp();
        ClearEngineFlag(XBOARD);
    }
    void TearDown() override {
        FreeBookTable();
        bookLoadTried = 0;
        RecordsTest::TearDown();
    }
    // Scans text in load mode call after call until the input is used up.
    static std::vector<int> ScanCodes(const std::string& text, std::string* out) {
        WriteFile("scan.pgn", text);
        int fd = open("scan.pgn", O_RDONLY);
        SetPgnInput(fd);
        pgnMode = PGN_LOAD;
        std::vector<int> codes;
        *out = CapturedStdout([&] {
            for (int i = 0; i < 8; ++i) {
                NewGame();
                codes.push_back(ScanPgnGame());
                if (codes.back() == 2) break;
            }
        });
        SetPgnInput(-1);
        close(fd);
        return codes;
    }
    static std::string Build(const std::string& pgn) {
        WriteFile("games.pgn", pgn);
        return CapturedStdout([] { BuildBookFromPgn("games.pgn"); });
    }
};

// Every case is one game: the main line must be exactly its moves, whatever
// the comments and variations hold.
TEST_F(AnnotatedPgnTest, CommentsInsideVariationsNeitherOpenNorCloseThem) {
    struct Case {
        const char* text;
        const char* moves;
        const char* message;  // "" when the game is valid
    };
    std::string deep =
        "1. e4 " + std::string(5000, '(') + "1. d4" + std::string(5000, ')') + " e5 *";
    std::string deepOpen = "1. e4 e5 " + std::string(5000, '(') + "2. d4\n";
    const Case cases[] = {
        {"1. e4 e5 (1... c5 {Better is} 2. Nf3 {(as analysed after the game).}) 2. Nf3 *",
         "e4 e5 Nf3", ""},
        {"1. e4 (1. d4 {nice try :) }) e5 *", "e4 e5", ""},
        {"1. e4 (1. d4 ; a ) closes nothing\n d5) e5 *", "e4 e5", ""},
        // A variation written inside a comment inside a variation.
        {"1. e4 (1. d4 { (1. c4 c5 } d5) e5 2. Nf3 *", "e4 e5 Nf3", ""},
        {"1. e4 (1. d4 {see (1. c4) and ((} d5 (1... Nf6 {:(}) ) e5 *", "e4 e5", ""},
        // A tag line inside a comment ends nothing, in a variation or not.
        {"[Event \"a\"]\n1. e4 (1. d4 {note\n[White \"x\"]\n}) e5 {\n[Event \"b\"]\n} 2. Nf3 *",
         "e4 e5 Nf3", ""},
        {deep.c_str(), "e4 e5", ""},
        // Bad input: the game as far as it is valid, and a clear message.
        {"1. e4 e5 (2. d4 {never closed ) 2. Nf3 *", "e4 e5",
         "Error: comment not closed at the end of the input after 1... e5: the game is kept up "
         "to there\n"},
        {"1. e4 e5 {never closed 2. Nf3 *", "e4 e5",
         "Error: comment not closed at the end of the input after 1... e5: the game is kept up "
         "to there\n"},
        // No move read: nothing to name, and the game before stays.
        {"{never closed 1. e4 *", "e4 e5", "Error: comment not closed at the end of the input\n"},
        {"1. e4 e5 (2. d4 (2. c4) 2. Nf3 *\n", "e4 e5",
         "Error: variation not closed at the end of the input after 1... e5: the game is kept "
         "up to there\n"},
        {deepOpen.c_str(), "e4 e5",
         "Error: variation not closed at the end of the input after 1... e5: the game is kept "
         "up to there\n"},
        {"{only} {comments} ; here\n", "", ""},
    };
    for (const Case& c : cases) {
        std::string out = Load(c.text);
        EXPECT_EQ(Moves(), c.moves) << c.text;
        EXPECT_EQ(out, c.message) << c.text;
    }
    // The variation is kept whole as the comment of the move before it.
    Load("1. e4 (1. d4 {nice try :) } ; x)\n) e5 *");
    EXPECT_EQ(Comment(0), "(1. d4 {nice try :) } ; x)\n)");
}

TEST_F(AnnotatedPgnTest, GameBoundariesAroundOpenCommentsAndVariations) {
    std::string out;
    // An unclosed variation ends at the next game's tags, whatever the tag.
    EXPECT_EQ(ScanCodes("1. e4 (1. d4\n[Event \"b\"]\n1. c4 *\n", &out),
              (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(out, "");
    // An unclosed comment is reported once; the next call finds the end.
    EXPECT_EQ(ScanCodes("1. e4 {open\n[Event \"b\"]\n1. c4 *\n", &out), (std::vector<int>{1, 2}));
    EXPECT_EQ(out,
              "Error: comment not closed at the end of the input after 1. e4: the game is kept up "
              "to there\n");
    // A game of comments only, then a game.
    EXPECT_EQ(ScanCodes("{a} ; b\n[Event \"b\"]\n1. c4 *\n", &out), (std::vector<int>{0, 0, 2}));
}

TEST_F(AnnotatedPgnTest, LongAnnotatedMoveTokensAreMovesAndReadBackTheSame) {
    std::string out =
        Load("[FEN \"2r5/1P6/3k4/8/8/8/8/4K3 w - - 0 1\"]\n1. bxc8=N+!? Kd5 2. Ne7+!! Ke6!? *");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Moves(), "bxc8=N+!? Kd5 Ne7+!! Ke6!?");
    // Saved as SAN with the assessments as glyphs.
    WritePgn("a.pgn", "", 0);
    LoadPgn("a.pgn");
    EXPECT_EQ(Moves(), "bxc8=N+ Kd5 Ne7+ Ke6");
    EXPECT_EQ(Comment(0) + Comment(1) + Comment(2) + Comment(3), "$5(none)$3$5");
    // Fifteen characters are a token; sixteen are refused as before.
    out = Load("1. e4!!!!!!!!!!!!! e5 *");
    EXPECT_EQ(Moves(), "e4!!!!!!!!!!!!! e5");
    out = Load("1. e4!!!!!!!!!!!!!! e5 *");
    EXPECT_EQ(out, "Error: move too long: e4!!!!!!!!!!!!!!\n");
}

TEST_F(AnnotatedPgnTest, SaveLoadSaveGivesTheSameBytes) {
    const char* games[] = {
        // The last variation never closes.
        "[Event \"e\"]\n[Date \"2020.01.01\"]\n1. e4 e5 2. Nf3 (2. f4 exf4 {gambit}\n\n",
        "[Event \"e\"]\n[Date \"2020.01.01\"]\n1. e4 {a (b} e5 (1... c5 ; sharp\n) 2. Nf3 $1 *\n",
        "[Date \"2020.01.01\"]\n{start} 1. d4 ((1. e4\n[White \"x\"]\n1. c4 *\n",
    };
    for (const char* game : games) {
        Load(game);
        WritePgn("first.pgn", "", 0);
        CapturedStdout([] { LoadPgn("first.pgn"); });
        WritePgn("second.pgn", "", 0);
        CapturedStdout([] { LoadPgn("second.pgn"); });
        WritePgn("third.pgn", "", 0);
        EXPECT_EQ(ReadFile("second.pgn"), ReadFile("first.pgn")) << game;
        EXPECT_EQ(ReadFile("third.pgn"), ReadFile("first.pgn")) << game;
    }
}

TEST_F(AnnotatedPgnTest, ImpossibleFenRightsAreDroppedWithOneLine) {
    struct Case {
        const char* fen;
        int rights;
        int epSquare;
        const char* message;
    };
    const int all = CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ;
    const Case cases[] = {
        {"r4rk1/8/8/8/8/8/8/R3K2R w KQkq - 0 1", CASTLE_WK | CASTLE_WQ, -1,
         "Dropped castling rights kq: not possible here\n"},
        {"r3k2r/8/8/8/8/8/8/R4RK1 b KQkq - 0 1", CASTLE_BK | CASTLE_BQ, -1,
         "Dropped castling rights KQ: not possible here\n"},
        {"r3k2r/8/8/8/8/8/8/1R2K2R w KQkq - 0 1", all & ~CASTLE_WQ, -1,
         "Dropped castling rights Q: not possible here\n"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", all, -1, ""},
        // En passant: a pawn in front, both squares behind it empty.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 43, ""},
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", 0, -1,
         "Dropped en-passant square d6: not possible here\n"},
        {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, -1,
         "Dropped en-passant square d6: not possible here\n"},
        {"4k3/8/8/8/3pP3/8/8/4K3 w - e3 0 1", 0, -1,
         "Dropped en-passant square e3: not possible here\n"},
        {"4k3/8/8/8/8/8/8/4K3 w KQkq e6 0 1", 0, -1,
         "Dropped castling rights KQkq and en-passant square e6: not possible here\n"},
    };
    for (const Case& c : cases) {
        int status = -1;
        std::string out = CapturedStdout([&] { status = SetupFromEpd(c.fen); });
        EXPECT_EQ(status, 0) << c.fen;
        EXPECT_EQ(out, c.message) << c.fen;
        EXPECT_EQ(board.castleRights, c.rights) << c.fen;
        EXPECT_EQ(board.epSquare, c.epSquare) << c.fen;
        EXPECT_EQ(CheckPosition(), 1) << c.fen;
    }
    // A site export whose FEN has Black castled but claims kq: the game loads.
    std::string out = Load(
        "[FEN \"rnbq1rk1/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 6 5\"]\n"
        "5. O-O d6 6. c3 *");
    EXPECT_EQ(out, "Dropped castling rights kq: not possible here\n");
    EXPECT_EQ(Moves(), "O-O d6 c3");
    // The same rule for epd: the position is taken, the right dropped.
    out = CapturedStdout([] { EpdCommand("4k3/8/8/8/8/8/8/4K3 w K - bm Kd2; id \"x\";"); });
    EXPECT_NE(out.find("Dropped castling rights K: not possible here\n"), std::string::npos);
    EXPECT_EQ(out.find("Bad EPD position"), std::string::npos) << out;
}

TEST_F(AnnotatedPgnTest, BookBuildSkipsBadGamesAndReadsOn) {
    const std::string good = "[White \"Karpov\"]\n[Black \"x\"]\n[Result \"1-0\"]\n1. e4 e5 1-0\n";
    std::string pgn = good +
                      // An illegal move: the game is skipped after it.
                      "[Event \"2\"]\n[White \"Karpov\"]\n1. d4 Ke3 2. c4 *\n" +
                      // A comment with a parenthesis in a variation: valid.
                      "[White \"Karpov\"]\n1. Nf3 (1. c4 {(!)}) Nf6 *\n" +
                      // A bad FEN: the rest of its tags and its movetext are skipped.
                      "[Event \"4\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n[White \"Karpov\"]\n"
                      "1. e4 *\n" +
                      // A stray character and a move too long, without Event tags.
                      "[White \"a\"]\n1. e4 @ 2. d4 *\n[White \"a\"]\n1. e4!!!!!!!!!!!!!!! *\n" +
                      good;
    std::string out = Build(pgn);
    EXPECT_NE(out.find("Game 2: Illegal move: Ke3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Game 4: Error: bad FEN: 8/8/8/8/8/8/8/8 w - - 0 1\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Game 5: Illegal character @ in input stream.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Game 6: Error: move too long: "), std::string::npos) << out;
    EXPECT_NE(out.find("Games compiled: 3\nGames skipped: 4\n"), std::string::npos) << out;
    // Karpov's moves: e4 twice, d4 before the error, Nf3; three of them new.
    EXPECT_NE(out.find("Positions scanned: 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("New & unique added: 3 positions\n"), std::string::npos) << out;
    // A game ending with the input but without a result still counts.
    std::remove("book.dat");
    out = Build(good + "[White \"a\"]\n1. e4 e5");
    EXPECT_NE(out.find("Games compiled: 2\nGames skipped: 0\n"), std::string::npos) << out;
}

TEST_F(AnnotatedPgnTest, FileNamesWithBlanksAndTheNthGame) {
    WriteFile("three games.pgn",
              "[Event \"1\"]\n1. e4 *\n[Event \"2\"]\n1. d4 @ *\n"
              "[Event \"3\"]\n1. c4 {c4 (1. e4)} e5 *\n\n");
    std::string out = CapturedStdout([] { PgnLoadCommand("  three games.pgn 3 "); });
    EXPECT_EQ(out, "Loaded game 3 of 3 in three games.pgn\n");
    EXPECT_EQ(Moves(), "c4 e5");
    out = CapturedStdout([] { PgnLoadCommand("three games.pgn"); });
    EXPECT_EQ(out, "Loaded game 1 of 3 in three games.pgn\n");
    EXPECT_EQ(Moves(), "e4");
    // Past the last game: a message, and the game in memory stays.
    out = CapturedStdout([] { PgnLoadCommand("three games.pgn 4"); });
    EXPECT_EQ(out, "No game 4 in file three games.pgn: it holds only 3 games\n");
    EXPECT_EQ(Moves(), "e4");
    EXPECT_NE(CapturedStdout([] { PgnLoadCommand("three games.pgn 0"); }).find("Invalid number"),
              std::string::npos);
    // A name that itself ends in a number is a name when that file exists.
    WriteFile("round 2", "1. f4 *\n");
    out = CapturedStdout([] { PgnLoadCommand("round 2"); });
    EXPECT_EQ(Moves(), "f4");

    // Save and load, EPD save and load, book add: the whole rest of the line.
    CapturedStdout([] { PgnSaveCommand(" saved game.pgn\t"); });
    CapturedStdout([] { PgnLoadCommand("saved game.pgn"); });
    EXPECT_EQ(Moves(), "f4");
    EpdSaveCommand("my position.epd");
    uint64_t key = hashKey;
    NewGame();
    out = CapturedStdout([] { EpdLoadCommand("my position.epd"); });
    EXPECT_EQ(hashKey, key) << out;
    out = CapturedStdout([] { EpdLoadCommand("my position.epd 2"); });
    EXPECT_NE(out.find("File position exceeded"), std::string::npos) << out;
    WriteFile("my games.pgn", "[White \"Karpov\"]\n1. e4 *\n");
    out = CapturedStdout([] { BookCommand("add", "my games.pgn "); });
    EXPECT_NE(out.find("Games compiled: 1\n"), std::string::npos) << out;
}

TEST_F(AnnotatedPgnTest, CountingStopsAtTheLimit) {
    std::string many;
    for (int i = 0; i < 30; ++i) many += "1. e4 e5 *\n";
    WriteFile("many.pgn", many);
    EXPECT_EQ(CountPgnGames("many.pgn", 100), 30);
    EXPECT_EQ(CountPgnGames("many.pgn", 12), 12);
    EXPECT_EQ(CountPgnGames("missing.pgn", 12), -1);
}

}  // namespace

#include <fcntl.h>

#include <cstring>

#include "commands/lifecycle.h"
#include "position/position.h"
#include "records/pgn.h"
#include "records_fixture.h"

namespace {

class PgnScanTest : public RecordsTest {
   protected:
    // Scans text game by game in load mode; returns the codes of the calls.
    std::vector<int> ScanAll(const std::string& text, int calls) {
        WriteFile("scan.pgn", text);
        int fd = open("scan.pgn", O_RDONLY);
        SetPgnInput(fd);
        pgnMode = PGN_LOAD;
        std::vector<int> codes;
        testing::internal::CaptureStdout();
        for (int i = 0; i < calls; ++i) {
            NewGame();
            codes.push_back(ScanPgnGame());
            games.push_back(Moves());
        }
        std::fflush(stdout);
        output = testing::internal::GetCapturedStdout();
        SetPgnInput(-1);
        close(fd);
        return codes;
    }
    std::vector<std::string> games;
    std::string output;
};

TEST_F(PgnScanTest, GamesEndAtResultTagsOrEndOfInput) {
    struct Case {
        const char* text;
        std::vector<int> codes;
        std::vector<std::string> games;
    };
    const Case cases[] = {
        // A result token ends the game; the next call finds nothing.
        {"1. e4 e5 2. Nf3 Nc6 1-0", {0, 2}, {"e4 e5 Nf3 Nc6", ""}},
        // No result token: the next game's tag line ends it and starts the next.
        {"[Event \"a\"]\n1. d4 d5\n[Event \"b\"]\n1. c4 *\n", {0, 0, 2}, {"d4 d5", "c4", ""}},
        // End of input after movetext without a result.
        {"1. e4 c5", {1, 2}, {"e4 c5", ""}},
        // "0-1" alone at the end is the result; with more move characters it is a move.
        {"1. e4 e5 0-1", {0}, {"e4 e5"}},
        {"1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. 0-0 0-0 *", {0}, {"e4 e5 Nf3 Nf6 Bc4 Bc5 0-0 0-0"}},
        // All four result tokens, with whitespace or not.
        {"1. e4 1/2-1/2\n1. d4 *1. c4 0-1\t", {0, 0, 0, 2}, {"e4", "d4", "c4", ""}},
        // Empty input and whitespace only.
        {"", {2}, {""}},
        {" \n\t\r\n", {2}, {""}},
    };
    for (const Case& c : cases) {
        games.clear();
        EXPECT_EQ(ScanAll(c.text, int(c.codes.size())), c.codes) << c.text;
        EXPECT_EQ(games, c.games) << c.text;
    }
}

TEST_F(PgnScanTest, ErrorsStopTheGameWhereTheyAre) {
    struct Case {
        const char* text;
        const char* message;
        const char* moves;
    };
    const Case cases[] = {
        {"[Event]\n1. e4", "Bad character as tag separator: ]\n", ""},
        {"1. e4 e5 2. Qxh8=Q+!!!!!!!!!",
         "Error: move too long 2. Qxh8=Q+!!!!!!!!!: the game is kept up to the move before\n",
         "e4 e5"},
        {"1. e4 e5 2. Nf3 Qxh8=Q+!!!!!!!!!",
         "Error: move too long 2... Qxh8=Q+!!!!!!!!!: the game is kept up to the move before\n",
         "e4 e5 Nf3"},
        {"1. Qxh8=Q+!!!!!!!!!", "Error: move too long: Qxh8=Q+!!!!!!!!!\n", ""},
        {"1. e4 e5 2. Ke3", "Illegal move 2. Ke3: the game is kept up to the move before\n",
         "e4 e5"},
        {"1. e4 e5 2... e4", "Illegal move 2. e4: the game is kept up to the move before\n",
         "e4 e5"},
        {"1. e4 e5 2. Nf3 Ke7 3. e4",
         "Illegal move 3. e4: the game is kept up to the move before\n", "e4 e5 Nf3 Ke7"},
        {"1. e4 @",
         "Illegal character @ in input stream after 1. e4: the game is kept up to there\n", "e4"},
        {"1. e4 e5 ) 2. d4",
         "Illegal character ) in input stream after 1... e5: the game is kept up to there\n",
         "e4 e5"},
        {"[+Event \"x\"]", "Bad character as tag name: +\n", ""},
        {"[Eve+nt \"x\"]", "Bad character as tag separator: +\n", ""},
        {"[A23456789012345678901234567890123456789012345678901234567890123456789012345678"
         "9 \"x\"]",
         "Error, tagname too long: "
         "A2345678901234567890123456789012345678901234567890123456789012345678901234567",
         ""},
        {"[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 "
         "xxxxxxxxxxxxxxxxxxxxxxxxxx\"]\n1. e4",
         "Error: FEN too long: ", ""},
        // Two knights can reach d2: the reader names the ambiguity.
        {"[FEN \"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1\"]\n1. Nd2", "Illegal move: Nd2\n", ""},
    };
    for (const Case& c : cases) {
        games.clear();
        EXPECT_EQ(ScanAll(c.text, 1), std::vector<int>{1}) << c.text;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.text << "\n" << output;
        EXPECT_EQ(games[0], c.moves) << c.text;
    }
}

TEST_F(PgnScanTest, BrokenFenTagsLeaveAPlayablePosition) {
    const char* fens[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",                                 // no kings
        "4k3/8/8/8/8/8/8/4KK2 w - - 0 1",                            // two white kings
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // nine squares
        "4k2P/8/8/8/8/8/8/4K3 w - - 0 1",                            // pawn on the last rank
        "4k3/8/8/8/8/8/8/4K3 x - - 0 1",                             // no side to move
        "QQQQkQQQ/QQQQQQQQ/8/8/8/8/8/4K3 w - - 0 1",                 // seventeen white pieces
    };
    for (const char* fen : fens) {
        std::string out = Load(std::string("[FEN \"") + fen + "\"]\n1. e4 e5\n");
        EXPECT_NE(out.find("Error: bad FEN: "), std::string::npos) << fen;
        EXPECT_EQ(historyTop, -1) << fen;
        EXPECT_EQ(board.kingSquare[WHITE], 4) << fen;
        EXPECT_EQ(board.material[BLACK], 4400) << fen;
    }
}

TEST_F(PgnScanTest, DotsAndFenDecideTheSideButNeverMoveTheWrongColour) {
    // FEN with Black to move: 1... e5 is Black's move.
    Load("[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n1... e5 2. Nf3\n");
    EXPECT_EQ(Moves(), "e5 Nf3");
    EXPECT_EQ(Text(pgnTags.extraTags),
              "[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n");
    // Dots in a game where White is to move: the move is still White's.
    Load("1... e4 e5\n");
    EXPECT_EQ(Moves(), "e4 e5");
    EXPECT_EQ(board.sideToMove, WHITE);
    EXPECT_NE(pieceOn[28], 0);
}

// Tag names are case-sensitive, as in the export format: "event" is a tag of
// its own, not the Event.
TEST_F(PgnScanTest, TagsAreKeptByKindAndNameWithTheirLetterCase) {
    Load(
        "[Event \"Open\"] [event \"lower\"]\n"
        "[Site \"Here\"]\n[Date \"2001.02.03\"]\n[Round \"4\"]\n"
        "[White \"A, B\"]\n[WHITE \"shout\"]\n[Black \"C\"]\n[Result \"0-1\"]\n"
        "[WhiteElo \"2400\"]\n[BlackElo \"2500\"]\n[WhiteTitle \"GM\"]\n"
        "[Annotator \"me \\\"quoted\\\" \\\\ x\"]\n[ECO \"\"]\n[]\n"
        "\n1. e4 0-1\n");
    EXPECT_EQ(Text(pgnTags.event), "Open");
    EXPECT_EQ(Text(pgnTags.site), "Here");
    EXPECT_EQ(Text(pgnTags.date), "2001.02.03");
    EXPECT_EQ(Text(pgnTags.round), "4");
    EXPECT_EQ(Text(pgnTags.white), "A, B");
    EXPECT_EQ(Text(pgnTags.black), "C");
    EXPECT_EQ(Text(pgnTags.result), "0-1");
    EXPECT_EQ(Text(pgnTags.whiteElo), "2400");
    EXPECT_EQ(Text(pgnTags.blackElo), "2500");
    // Values are kept unescaped; an empty value is kept too.
    EXPECT_EQ(Text(pgnTags.extraTags),
              "[event \"lower\"]\n[WHITE \"shout\"]\n[WhiteTitle \"GM\"]\n"
              "[Annotator \"me \"quoted\" \\ x\"]\n[ECO \"\"]\n");
    EXPECT_EQ(Moves(), "e4");
}

TEST_F(PgnScanTest, CommentsVariationsAndGlyphsAttachToTheLastMove) {
    Load(
        "{before} ; line\n1. e4 {a}$1 e5 (1... c5 (1... e6) 2. Nf3) 2. Nf3 ; rest\n"
        "2... Nc6 {x\r\ny\rz\n\rw} *");
    EXPECT_EQ(Text(pgnTags.initialComment), "{before}; line\n");
    EXPECT_EQ(Comment(0), "{a}$1");
    EXPECT_EQ(Comment(1), "(1... c5 (1... e6) 2. Nf3)");
    EXPECT_EQ(Comment(2), "; rest\n");
    // A newline inside a run stays; the lone CR after it is one more newline.
    EXPECT_EQ(Comment(3), "{x\ny\nz\n\nw}");
    EXPECT_EQ(Moves(), "e4 e5 Nf3 Nc6");
}

TEST_F(PgnScanTest, AnnotatedMovesKeepTheirMarks) {
    Load("1. e4! e5? 2. Nf3!! Nc6?! 3. Bb5!? a6?? 4. Ba4+ *");
    EXPECT_EQ(historyTop, 6);
    EXPECT_STREQ(gameHistory[0].san, "e4!");
    EXPECT_STREQ(gameHistory[5].san, "a6??");
}

TEST_F(PgnScanTest, UnclosedCommentsAndVariationsStayInsideTheGame) {
    // An unclosed brace runs to the end of the input.
    std::vector<int> codes = ScanAll("1. e4 {never closed 2. d4", 2);
    EXPECT_EQ(codes, (std::vector<int>{1, 2}));
    EXPECT_EQ(games[0], "e4");
    // An unclosed variation ends at the next game's White tag, which starts
    // the next game.
    games.clear();
    codes = ScanAll("1. e4 (1. d4 [x] \n[Event \"b\"]\n[White \"w\"]\n1. c4 *", 3);
    EXPECT_EQ(codes, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(games[0], "e4");
    EXPECT_EQ(games[1], "c4");
}

TEST_F(PgnScanTest, SitesExportsLoadWhole) {
    std::string out = Load(ReadFile(Fixture("site-export.pgn")));
    EXPECT_EQ(out, "");
    EXPECT_EQ(historyTop, 43);
    EXPECT_EQ(Comment(0), "{ [%eval 0.17] [%clk 0:03:00] }");
    // The glyph is kept apart from the comment after it, so that it reads back.
    EXPECT_EQ(Comment(2), "$1 { [%clk 0:02:58] }");
    EXPECT_EQ(Comment(3), "(2... Nc6 3. d4 (3. Bb5 g6) 3... cxd4)");
    EXPECT_EQ(Text(pgnTags.whiteElo), "1850");

    // Byte-order mark, CR LF line ends, a FEN with Black to move, an escaped line.
    out = Load(ReadFile(Fixture("bom-crlf-fen.pgn")));
    EXPECT_EQ(out, "");
    EXPECT_EQ(Moves(), "Kd7 e4 Kc6 e5");
    EXPECT_EQ(Comment(1), "{a\nb}");
    EXPECT_EQ(Text(pgnTags.event), "BOM and CRLF");
}

TEST_F(PgnScanTest, OverlongGamesAndTextsAreCutWithAMessage) {
    std::string game;
    for (int i = 0; i < 400; ++i) game += "Nf3 Nf6 Ng1 Ng8 ";
    std::string out = Load(game + "1/2-1/2\n");
    EXPECT_EQ(historyTop, PGN_MAX_HALF_MOVES - 1);
    EXPECT_NE(out.find("Game too long"), std::string::npos);

    std::string big(PGN_TEXT_LIMIT + 1000, 'c');
    out = Load("[Event \"" + big + "\"]\n1. e4 {" + big + "} e5 *");
    EXPECT_NE(out.find("Text too long"), std::string::npos);
    EXPECT_EQ(std::strlen(pgnTags.event), PGN_TEXT_LIMIT);
    EXPECT_EQ(std::strlen(gameHistory[0].comment), PGN_TEXT_LIMIT);
    EXPECT_EQ(Moves(), "e4 e5");
}

TEST_F(PgnScanTest, BinaryAndTruncatedInputEndCleanly) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += char((i * 131 + 7) & 0xFF);
    Load(binary);
    Load(ReadFile(Fixture("masters-excerpt.pgn")).substr(0, 333));
    EXPECT_EQ(Text(pgnTags.white), "Marshall, Frank");
    EXPECT_GE(historyTop, 0);
    EXPECT_LT(historyTop, 72);
    // The engine still plays from whatever was loaded.
    EXPECT_EQ(Load("1. e4 e5 *"), "");
    EXPECT_EQ(Moves(), "e4 e5");
}

TEST_F(PgnScanTest, LoadingReadsOnlyTheFirstGameOfEachFile) {
    Load("[Event \"one\"]\n1. e4 e5 1-0\n[Event \"two\"]\n1. d4 *\n");
    EXPECT_EQ(Moves(), "e4 e5");
    EXPECT_EQ(Text(pgnTags.event), "one");
    Load("[Event \"three\"]\n1. c4 *\n");
    EXPECT_EQ(Moves(), "c4");
    EXPECT_EQ(Text(pgnTags.event), "three");
    EXPECT_EQ(Text(pgnTags.site), "(absent)");
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadPgn("no-such-file.pgn"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open file no-such-file.pgn\n");
}

TEST_F(PgnScanTest, AFileWithoutAGameLeavesTheGameInMemoryAsItWas) {
    Load("[Event \"kept\"]\n[Annotator \"me\"]\n{before} 1. e4 {king pawn} e5 2. Nf3 *\n");
    const uint64_t key = hashKey;
    const Position before = board;
    struct Case {
        const char* text;
        int result;
    } cases[] = {
        {"", -2},
        {"\n  \n% an escape line\n", -2},
        {"Dear friend, the game was fun.\n", -2},
        {"{only a comment} garbage!", -2},
        {"\x89PNG\r\n", -2},
        {"[Event \"new\"]\n1. d4 *\n", 0},
    };
    for (const Case& c : cases) {
        WriteFile("other.pgn", c.text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(LoadPgnGame("other.pgn"), c.result) << c.text;
        testing::internal::GetCapturedStdout();
        if (c.result == 0) {
            EXPECT_EQ(Moves(), "d4");
            EXPECT_EQ(Text(pgnTags.event), "new");
            continue;
        }
        EXPECT_EQ(Moves(), "e4 e5 Nf3") << c.text;
        EXPECT_EQ(Text(pgnTags.event), "kept");
        EXPECT_EQ(Text(pgnTags.extraTags), "[Annotator \"me\"]\n");
        EXPECT_EQ(Text(pgnTags.initialComment), "{before}");
        EXPECT_EQ(Text(gameHistory[0].comment), "{king pawn}");
        EXPECT_EQ(hashKey, key);
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadPgnGame("no-such-file.pgn"), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Moves(), "d4");
}

TEST(StrongPlayers, SurnamesMatchAsSubstringsInExactCase) {
    EXPECT_TRUE(IsStrongPlayer("Kasparov, Garry"));
    EXPECT_TRUE(IsStrongPlayer("De Firmian, Nick"));
    EXPECT_TRUE(IsStrongPlayer("Tal, M."));
    EXPECT_FALSE(IsStrongPlayer("kasparov, garry"));
    EXPECT_FALSE(IsStrongPlayer("Nobody, Jane"));
    EXPECT_FALSE(IsStrongPlayer(""));
}

// A load that finds no game keeps the game in memory whole and says why in
// one line; one that fails after moves keeps them and names the move.
TEST_F(PgnScanTest, RefusedLoadsKeepTheGame) {
    struct Case {
        const char* name;
        std::string text;  // the file's text; null name: a folder
        int number;
        const char* printed;
        const char* moves;  // after the load; "d4 d5": the game kept
    };
    const Case cases[] = {
        {"empty.pgn", "", 1, "No game in file empty.pgn\n", "d4 d5"},
        {"blank.pgn", "\n \n", 1, "No game in file blank.pgn\n", "d4 d5"},
        {"folder", "", 1, "Cannot open file folder: it is a folder\n", "d4 d5"},
        {"bytes.pgn", "\x01\x02\xff\xfe", 1, "Illegal character 0x01 in input stream.\n", "d4 d5"},
        {"bytes2.pgn", "\x7fPK\x03\x04", 1, "Illegal character 0x7F in input stream.\n", "d4 d5"},
        {"first.pgn", "[Event \"e\"]\n1. e5 e4 *\n", 1, "Illegal move: e5\n", "d4 d5"},
        {"two.pgn", "1. e4 *\n\n1. c4 *\n", 3, "No game 3 in file two.pgn: it holds only 2 games\n",
         "d4 d5"},
        {"midway.pgn", "1. e4 e5 2. Qh9 Nc6 *\n", 1,
         "Illegal move 2. Qh9: the game is kept up to the move before\n", "e4 e5"},
        {"token.pgn", "1. e4 e5 2. Nf3xxxxxxxxxxxxxx *\n", 1,
         "Error: move too long 2. Nf3xxxxxxxxxxxxxx: the game is kept up to the move before\n",
         "e4 e5"},
        {"open.pgn", "1. e4 (1. d4\n[Event \"b\"]\n1. c4 *\n", 1, "", "e4"},
        {"open.pgn", "1. e4 (1. d4\n[Event \"b\"]\n1. c4 *\n", 2, "", "c4"},
    };
    for (const Case& c : cases) {
        Load("[Event \"kept\"]\n1. d4 d5 *");
        if (std::string(c.name) == "folder")
            std::filesystem::create_directory(c.name);
        else
            WriteFile(c.name, c.text);
        std::string out = CapturedStdout([&] { LoadPgn(c.name, c.number); });
        EXPECT_EQ(out, c.printed) << c.name;
        EXPECT_EQ(Moves(), c.moves) << c.name;
        if (std::string(c.moves) == "d4 d5") {
            EXPECT_EQ(Text(pgnTags.event), "kept") << c.name;
        }
    }
}

}  // namespace

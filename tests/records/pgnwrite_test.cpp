/*
 * Tests WritePgn(file, resultText, append). A zero last argument replaces the file's contents and
 * a nonzero one appends. Most tests load a source with Load, save, check the text with
 * ExportProblems, load the saved text back and compare the moves, then save again and expect the
 * same bytes. Other tests cover a played game's tags from playerName, the ratings and
 * computerSide. They also cover the caller's result text, appending to existing files, texts the
 * reader cut at PGN_TEXT_LIMIT, moveCommentHook notes, and games cut at PGN_MAX_HALF_MOVES. All of
 * these work through shared globals such as historyTop and gameHistory.
 */
#include <fcntl.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "commands/dispatch.h"
#include "commands/lifecycle.h"
#include "records/pgn.h"
#include "records_fixture.h"
#include "search/flags.h"

namespace {

class PgnWriteTest : public RecordsTest {
   protected:
    // A played game's Date tag is today's local date in "YYYY.MM.DD" form; 10 characters plus the
    // terminator fit the 16-byte buffer.
    static std::string Today() {
        std::time_t now = std::time(nullptr);
        char text[16];
        std::strftime(text, sizeof text, "%Y.%m.%d", std::localtime(&now));
        return text;
    }
    // std::getline drops each '\n', and a final newline does not add an empty last element.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Moves from index 0 through historyTop inclusive; the result is empty when historyTop is -1.
    static std::vector<Move> HistoryMoves() {
        std::vector<Move> moves;
        for (int i = 0; i <= historyTop; ++i) moves.push_back(gameHistory[i].move);
        return moves;
    }
    // What breaks the export format in one written game: "" when nothing.
    static std::string ExportProblems(const std::string& text) {
        // The export form ends lines with LF only, so any CR fails the check at once.
        if (text.find('\r') != std::string::npos) return "a CR byte";
        std::vector<std::string> lines = Lines(text);
        static const char* roster[] = {"Event", "Site",  "Date",  "Round",
                                       "White", "Black", "Result"};
        // The seven roster tags must be the first seven lines, in this order. The check stops at
        // the first one missing or misplaced.
        for (size_t i = 0; i < 7; ++i)
            if (i >= lines.size() || lines[i].rfind(std::string("[") + roster[i] + " \"", 0) != 0)
                return std::string("roster tag ") + roster[i] + " not on line " +
                       std::to_string(i + 1);
        // Every line after the first empty line is counted as movetext. Movetext lines longer than
        // 80 characters fail, and the last non-empty movetext line is kept for the marker check.
        bool movetext = false;
        std::string last;
        for (const std::string& line : lines) {
            if (line.empty()) {
                movetext = true;
                continue;
            }
            if (movetext && line.size() > 80) return "a line of " + std::to_string(line.size());
            if (movetext) last = line;
        }
        // The prefix `[Result "` is 9 characters and the suffix `"]` is 2. For `[Result "1-0"]`,
        // with size 14, substr(9, 3) gives "1-0". The roster check has already shown that lines[6]
        // exists.
        std::string result = lines[6].substr(9, lines[6].size() - 11);
        // The marker is the last blank-separated token. In a game with no moves the line is just
        // "1/2-1/2": rfind returns npos, npos + 1 wraps to 0, and the whole line is taken.
        std::string marker = last.substr(last.rfind(' ') + 1);
        if (marker != result) return "marker " + marker + " against Result " + result;
        return "";
    }
};

// Each source game is loaded, saved, loaded back and saved again: the saved
// text is in the export format, has the expected lines, reads back to the
// same moves, and a second save writes exactly the first.
TEST_F(PgnWriteTest, SavedGamesAreInExportFormatAndReadBack) {
    struct Case {
        const char* name;
        std::string source;
        std::vector<std::string> expected;  // substrings of the saved text
        const char* absent;                 // must not occur ("" none)
    };
    // 200 words joined with blanks, far longer than one line, so the writer must wrap the comment
    // across lines.
    std::string longComment;
    for (int i = 0; i < 200; ++i) longComment += "word" + std::to_string(i) + " ";
    // The absent strings catch things that must not be invented or copied. Examples are a rating
    // tag in a game without one, the engine's name in a loaded game, "0-0" spellings, and the
    // source's own move numbers.
    const Case cases[] = {
        {"unknown tags are ?, none invented",
         "1. e4 e5 *",
         {"[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"?\"]\n"
          "[Black \"?\"]\n[Result \"*\"]\n\n1. e4 e5 *\n\n"},
         "Elo"},
        {"roster first, ratings under their own names after it",
         "[Black \"B\"]\n[WhiteElo \"2345\"]\n[ECO \"C20\"]\n[White \"W\"]\n[Result \"1-0\"]\n"
         "1. e4 e5 1-0",
         {"[White \"W\"]\n[Black \"B\"]\n[Result \"1-0\"]\n[WhiteElo \"2345\"]\n[ECO \"C20\"]\n\n"
          "1. e4 e5 1-0\n"},
         "Kestrel"},
        {"a result only as the token", "1. e4 e5 0-1", {"[Result \"0-1\"]", "1. e4 e5 0-1\n"}, ""},
        {"zero moves", "[Event \"E\"]\n[Result \"1/2-1/2\"]\n", {"\n\n1/2-1/2\n"}, ""},
        {"mate without a result",
         "1. f3 e5 2. g4 Qh4#",
         {"[Result \"0-1\"]", "2. g4 Qh4# 0-1\n"},
         ""},
        {"set up, Black to move at 30",
         "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n30... Kd7 31. e4 Ke6 *",
         {"[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n", "30... Kd7 31. e4 Ke6 *"},
         "1. Kd7"},
        {"source spellings become SAN",
         "1. e2e4 e7-e5 2. Ng1-f3 Nb8c6 3. Bf1b5 a7a6 4. 0-0 Ng8f6 5. Rf1-e1 *",
         {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O Nf6 5. Re1 *"},
         ""},
        {"assessments become glyphs", "1. e4! e5?! 2. Nf3!! *", {"1. e4 $1 e5 $6 2. Nf3 $3 *"}, ""},
        {"variation moves become SAN from the position before the move they replace",
         "1. e4 e5 2. Nf3 (2. f2f4 e5xf4 3. g1f3) Nc6 3. Bb5 a6 4. 0-0 (4. Bb5xc6 d7xc6 5. 0-0) *",
         {"2. Nf3 (2. f4 exf4 3. Nf3) 2... Nc6", "4. O-O (4. Bxc6 dxc6\n5. O-O) *"},
         "0-0"},
        {"nested variations replace the move before them, numbered where they branch",
         "1. e2e4 e7e5 (1... c7c5 2. g1f3 (2. b1c3 b8c6) d7d6 (2... e7e6 3. d2d4)) 2. Ng1-f3 *",
         {"1. e4 e5 (1... c5 2. Nf3 (2. Nc3 Nc6) 2... d6 (2... e6 3. d4)) 2. Nf3 *"},
         ""},
        {"black's first reply replaced, marks and comments kept, numbers the writer's",
         "1. e4 e5 (1...c7c5!? {Sicilian} 2.g1f3 $1 d7d6) 2. Nf3 *",
         {"(1... c5!? {Sicilian} 2. Nf3 $1 d6)"},
         ""},
        {"evaluation signs in a variation become glyphs",
         "1. e4 e5 (1... c5 +- 2. Nf3 = d6 -/+) 2. Nf3 *",
         {"(1... c5 $18 2. Nf3 $10 d6 $17)"},
         "+-"},
        {"the source's wrong numbers are not copied",
         "1. e4 (5. d4 d5 7... c4) e5 (9. c5) 2. Nf3 *",
         {"1. e4 (1. d4 d5 2. c4) 1... e5 (1... c5) 2. Nf3 *"},
         "5."},
        {"a variation that cannot be played is kept whole as a comment",
         "1. e4 e5 (1... c7c5 +- 2. zz {why} g1f3 (2. d4)) (1... e7e6 2. d2d4) 2. Nf3 *",
         {"e5 {(1... c7c5 +- 2. zz why g1f3 (2. d4))} (1... e6 2. d4) 2. Nf3 *"},
         ""},
        {"a variation with nothing to replace, or no move, is kept as a comment",
         "(1. d2d4) 1. e4 () e5 *",
         {"\n{(1. d2d4)} 1. e4 {()} 1... e5 *"},
         ""},
        {"comments wrapped, black's move numbered after one",
         "1. e4 {" + longComment + "} e5 ; to the line end\n2. Nf3 (2. f4\r\n{gambit}\r\n) *",
         {"1. e4 {word0 word1", "} 1... e5 { to the line end} 2. Nf3 (2. f4 {gambit} ) *"},
         "\r"},
    };
    // Commands in comments, "[%eval 0.25]", at every place a line may end.
    std::string commands;
    const char* moves[] = {"e4",  "e5",  "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6",
                           "O-O", "Be7", "Re1", "b5",  "Bb3", "d6", "c3",  "O-O"};
    // Even indices get a move number. Each move is followed by an eval comment whose value is 0.1x
    // for White and -0.1x for Black, with x running 10 to 25: i = 0 gives "1. e4 {[%eval 0.10]} ",
    // and i = 15 gives "O-O {[%eval -0.25]} ".
    for (int i = 0; i < 16; ++i)
        commands += (i % 2 ? "" : std::to_string(i / 2 + 1) + ". ") + moves[i] + " {[%eval " +
                    (i % 2 ? "-0." : "0.") + std::to_string(10 + i) + "]} ";
    // Sixteen commented moves make the writer wrap at many points; "[%eval\n" as the absent string
    // means no break ever falls between the command and its value.
    const Case more[] = {
        {"a command in a comment is never parted from its value",
         commands + "*",
         {"{[%eval 0.10]}", "{[%eval -0.25]}"},
         "[%eval\n"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(more), std::end(more));
    // First round trip: save, check the format and the expected pieces, reload with nothing
    // printed, compare moves, then save again and compare bytes.
    for (const Case& c : all) {
        Load(c.source);
        std::vector<Move> moves = HistoryMoves();
        ASSERT_EQ(WritePgn("a.pgn", nullptr, 0), 0) << c.name;
        std::string first = ReadFile("a.pgn");
        EXPECT_EQ(ExportProblems(first), "") << c.name << "\n" << first;
        for (const std::string& s : c.expected)
            EXPECT_NE(first.find(s), std::string::npos) << c.name << ": " << s << "\n" << first;
        // An empty absent string means there is nothing to check.
        if (*c.absent) {
            EXPECT_EQ(first.find(c.absent), std::string::npos) << c.name << "\n" << first;
        }
        EXPECT_EQ(Load(first), "") << c.name;
        EXPECT_EQ(HistoryMoves(), moves) << c.name;
        ASSERT_EQ(WritePgn("b.pgn", nullptr, 0), 0);
        EXPECT_EQ(ReadFile("b.pgn"), first) << c.name;
    }
}

TEST_F(PgnWriteTest, PlayedGameNamesTheEngineAndItsOpponent) {
    // The quotes in the name test tag escaping: they are written as \" inside the Black value.
    std::strcpy(playerName, "Al \"Q\"");
    myRating = 2100;
    opponentRating = 1900;
    computerSide = WHITE;
    // With computerSide WHITE, the engine's name and version go in White and the player's name in
    // Black. myRating becomes WhiteElo and opponentRating becomes BlackElo. With no moves, the
    // movetext is only "*".
    ASSERT_EQ(WritePgn("white.pgn", nullptr, 0), 0);
    EXPECT_EQ(ReadFile("white.pgn"),
              "[Event \"?\"]\n[Site \"?\"]\n[Date \"" + Today() +
                  "\"]\n[Round \"?\"]\n[White \"Kestrel " KESTREL_VERSION
                  "\"]\n[Black \"Al \\\"Q\\\"\"]\n"
                  "[Result \"*\"]\n[WhiteElo \"2100\"]\n[BlackElo \"1900\"]\n\n*\n\n");

    // No rating given: no rating tag.
    playerName[0] = 0;
    // With both ratings zero no Elo tag is written, and an empty player name is written as "?".
    myRating = opponentRating = 0;
    computerSide = BLACK;
    ASSERT_EQ(WritePgn("black.pgn", nullptr, 0), 0);
    std::string text = ReadFile("black.pgn");
    EXPECT_NE(
        text.find("[White \"?\"]\n[Black \"Kestrel " KESTREL_VERSION "\"]\n[Result \"*\"]\n\n"),
        std::string::npos)
        << text;
}

TEST_F(PgnWriteTest, ResultTextGivesTheResultAndItsComment) {
    struct Case {
        const char* resultText;
        const char* tag;
        const char* end;
    };
    // The result text is a result token, optionally followed by a comment. The comment is written
    // before the final token. A leading blank (" 0-1") is not read as a result, and null or "*"
    // gives "*".
    const Case cases[] = {
        {"1/2-1/2 {agreed}", "1/2-1/2", "1. e4 e5 {agreed} 1/2-1/2\n\n"},
        {"1-0{mate}", "1-0", "1. e4 e5 {mate} 1-0\n\n"},
        {" 0-1", "*", "1. e4 e5 *\n\n"},
        {"*", "*", "1. e4 e5 *\n\n"},
        {nullptr, "*", "1. e4 e5 *\n\n"},
    };
    Load("1. e4 e5\n");
    for (const Case& c : cases) {
        ASSERT_EQ(WritePgn("r.pgn", c.resultText, 0), 0);
        std::string text = ReadFile("r.pgn");
        EXPECT_NE(text.find(std::string("[Result \"") + c.tag + "\"]\n"), std::string::npos)
            << text;
        EXPECT_EQ(text.substr(text.size() - std::strlen(c.end)), c.end) << text;
    }
    // The caller's result wins over the one the game was loaded with.
    Load("[Result \"0-1\"]\n1. e4 e5\n");
    // The result passed in replaces the Result tag the game was loaded with.
    ASSERT_EQ(WritePgn("r.pgn", "1-0", 0), 0);
    EXPECT_NE(ReadFile("r.pgn").find("[Result \"1-0\"]\n"), std::string::npos);
}

// Texts the reader cut at its limit are written closed: the next game in the
// file is still a game of its own.
TEST_F(PgnWriteTest, TextsCutByTheReaderAreWrittenClosed) {
    // The text is longer than PGN_TEXT_LIMIT, so the reader cuts it. A blank every 60 characters
    // gives the writer places to wrap.
    std::string huge(PGN_TEXT_LIMIT + 100, 'x');
    for (size_t i = 50; i < huge.size(); i += 60) huge[i] = ' ';
    const std::string sources[] = {
        "1. e4 {" + huge + "} e5 *",
        "1. e4 (1. d4 {" + huge + "}) e5 *",
        "1. e4 ; " + huge + "\n e5 *",
        "[Annotator \"" + huge + "\"]\n1. e4 e5 *",
        "[Annotator \"" + huge.substr(0, PGN_TEXT_LIMIT - 1) + "\\\\\\\\\"]\n1. e4 e5 *",
        // Cut just after the closing quote.
        "[Annotator \"" + std::string(PGN_TEXT_LIMIT - 13, 'y') + "\"]\n1. e4 e5 *",
    };
    for (const std::string& source : sources) {
        Load(source);
        ASSERT_EQ(historyTop, 1) << source.substr(0, 40);
        std::remove("two.pgn");
        // The file was just removed, so append mode starts it fresh. The second game is then added
        // by hand after it.
        ASSERT_EQ(WritePgn("two.pgn", nullptr, 1), 0);
        WriteFile("two.pgn", ReadFile("two.pgn") + "[Event \"second\"]\n\n1. d4 *\n");
        // Two games are counted only if the first game's cut text was closed when written and did
        // not swallow "[Event \"second\"]".
        EXPECT_EQ(CountPgnGames("two.pgn", 10), 2) << source.substr(0, 40);
        CapturedStdout([] { LoadPgn("two.pgn", 2); });
        EXPECT_EQ(Moves(), "d4") << source.substr(0, 40);
        CapturedStdout([] { LoadPgn("two.pgn", 1); });
        EXPECT_EQ(Moves(), "e4 e5") << source.substr(0, 40);
    }
}

// The old file has no final newline, so the append must add the line end and a blank line before
// its own "[Event".
TEST_F(PgnWriteTest, AppendingKeepsWhatWasThere) {
    WriteFile("games.pgn", "[Event \"old\"]\n\n1. d4 *");  // no final newline
    Load("1. e4 e5 *");
    // An empty result text is written as "*", as the expected "1. e4 e5 *" shows.
    ASSERT_EQ(WritePgn("games.pgn", "", 1), 0);
    ASSERT_EQ(WritePgn("games.pgn", "", 1), 0);
    std::string text = ReadFile("games.pgn");
    EXPECT_EQ(text.rfind("[Event \"old\"]\n\n1. d4 *\n\n[Event \"?\"]", 0), 0u) << text;
    size_t first = text.find("1. e4 e5 *\n\n[Event");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 12), "1. e4 e5 *\n\n");

    // Each appended game reads back.
    int fd = open("games.pgn", O_RDONLY);
    SetPgnInput(fd);
    pgnMode = PGN_LOAD;
    std::vector<std::string> games;
    // The comma expression starts each game from NewGame before scanning it. A scan code of 2
    // means no further game was found, which ends the loop.
    for (int code = 0; (NewGame(), code = ScanPgnGame()) != 2;) games.push_back(Moves());
    SetPgnInput(-1);
    close(fd);
    EXPECT_EQ(games, (std::vector<std::string>{"d4", "e4 e5", "e4 e5"}));
}

TEST_F(PgnWriteTest, UnwritablePathIsReported) {
    testing::internal::CaptureStdout();
    // A write that cannot open the file returns -1 and prints the path with the system's error
    // text.
    EXPECT_EQ(WritePgn("no-such-dir/x.pgn", "", 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Cannot write to file no-such-dir/x.pgn: No such file or directory\n");
}

// Every game of the excerpt and the exported samples saves in the export
// format, reads back to the same moves and saves again to the same text.
TEST_F(PgnWriteTest, SampleGamesSaveAndReadBack) {
    int checked = 0;
    for (const char* file : {"masters-excerpt.pgn", "site-export.pgn", "bom-crlf-fen.pgn"}) {
        // At most 20 games are tried per file, and the "No game" message ends a file early. The
        // final check needs more than 20 games in total across the three files.
        for (int game = 1; game <= 20; ++game) {
            std::string out = CapturedStdout([&] { LoadPgn(Fixture(file).c_str(), game); });
            if (out.find("No game") != std::string::npos) break;
            EXPECT_EQ(out, "") << file << " game " << game;
            std::vector<Move> moves = HistoryMoves();
            ASSERT_EQ(WritePgn("round.pgn", nullptr, 0), 0);
            std::string first = ReadFile("round.pgn");
            EXPECT_EQ(ExportProblems(first), "") << file << " game " << game << "\n" << first;
            EXPECT_EQ(Load(first), "") << file << " game " << game;
            EXPECT_EQ(HistoryMoves(), moves) << file << " game " << game;
            ASSERT_EQ(WritePgn("again.pgn", nullptr, 0), 0);
            EXPECT_EQ(ReadFile("again.pgn"), first) << file << " game " << game;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

}  // namespace

// A host's note after a move (a clock reading) stands as a brace comment
// right after it; Black's move after a note carries its number again, and the
// game reads back with the same moves.
static const char* ClockNote(int i) { return i == 2 ? nullptr : "[%clk 0:04:58]"; }

TEST_F(PgnWriteTest, AHostsMoveNotesGoAfterTheirMoves) {
    Load("1. e4 e5 2. Nf3 Nc6 *");
    // The hook is called with a half-move index and returns a note or null. Index 2, Nf3, gets
    // none, so "2. Nf3 Nc6" stays together and Black's move is numbered again only after a note.
    moveCommentHook = ClockNote;
    const int written = WritePgn("noted.pgn", nullptr, 0);
    // The hook is reset before the ASSERT, because a failing ASSERT returns at once and would
    // leave the hook set for later tests.
    moveCommentHook = nullptr;
    ASSERT_EQ(written, 0);
    const std::string text = ReadFile("noted.pgn");
    EXPECT_NE(text.find("1. e4 {[%clk 0:04:58]} 1... e5 {[%clk 0:04:58]} 2. Nf3 Nc6 "
                        "{[%clk 0:04:58]} *"),
              std::string::npos)
        << text;
    // Reloading the noted file gives all four half-moves: the notes are read as comments, not
    // moves.
    CapturedStdout([] { LoadPgn("noted.pgn", 1); });
    EXPECT_EQ(historyTop, 3);
}

// What real files write is read, kept and saved in the export form; a game
// that cannot be read whole says where it stopped and is saved unfinished.
// Each saved game reads back with no message to the same moves.
TEST_F(PgnWriteTest, RealFilesTokensAndTagsSurviveAndCutsAreSaid) {
    struct Case {
        const char* name;
        std::string source;
        const char* said;                   // what the load printed
        std::vector<std::string> expected;  // substrings of the saved text
    };
    // A lone White pawn on b7 with kings only, so b8 promotes in each spelling.
    const std::string promotion = "[FEN \"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1\"]\n";
    // After 2... d5 White's e5 pawn may take on d6 en passant, so each case's third move is exd6
    // written with a different "e.p." style.
    const std::string enPassant = "1. e4 Nf6 2. e5 d5 3. ";
    const Case cases[] = {
        {"stand-alone assessments become glyphs",
         "1. e4 ! e5 ?? 2. Nf3 !? Nc6 ?! 3. Bb5 !! a6 ? *",
         "",
         {"1. e4 $1 e5 $4 2. Nf3 $5 Nc6 $6 3. Bb5 $3 a6 $2 *"}},
        {"e.p. alone", enPassant + "exd6 e.p. e6 *", "", {"3. exd6 e6 *"}},
        {"e.p. against the move", enPassant + "exd6e.p. e6 *", "", {"3. exd6 e6 *"}},
        {"ep alone", enPassant + "exd6 ep e6 *", "", {"3. exd6 e6 *"}},
        {"ep against the move", enPassant + "exd6ep e6 *", "", {"3. exd6 e6 *"}},
        {"promotion in parentheses", promotion + "1. b8(Q)+ Kd7 *", "", {"1. b8=Q+ Kd7 *"}},
        {"promotion after a slash", promotion + "1. b8/R+ Kd7 *", "", {"1. b8=R+ Kd7 *"}},
        {"promotion without =", promotion + "1. b8Q+ Kd7 *", "", {"1. b8=Q+ Kd7 *"}},
        {"a null move ends the game where it stands",
         "[Result \"1-0\"]\n1. e4 e5 2. -- Nc6 3. Bb5 1-0",
         "Null move 2. --: the game is kept up to the move before\n",
         {"[Result \"*\"]", "1. e4 e5 *"}},
        {"a null move written Z0",
         "[Result \"0-1\"]\n1. e4 Z0 2. d4 0-1",
         "Null move 1... Z0: the game is kept up to the move before\n",
         {"1. e4 *"}},
        {"an illegal move: the result is not claimed",
         "[Result \"1-0\"]\n1. e4 e5 2. Ke3 Nc6 1-0",
         "Illegal move 2. Ke3: the game is kept up to the move before\n",
         {"[Result \"*\"]", "1. e4 e5 *"}},
        {"quotes inside tag values, as readers take them",
         "[White \"\"Socrates Expert\"\"]\n[Black \"O\"Neil\"]\n1. e4 *",
         "",
         {"[White \"\\\"Socrates Expert\\\"\"]\n[Black \"O\\\"Neil\"]\n"}},
        {"escapes read and written again",
         "[Annotator \"a \\\"b\\\" c\\\\d\"]\n1. e4 *",
         "",
         {"[Annotator \"a \\\"b\\\" c\\\\d\"]\n"}},
        {"several tags on one line, one without a blank",
         "[Event \"A\"] [Site \"B\"][Round\"3\"]\n1. e4 *",
         "",
         {"[Event \"A\"]\n[Site \"B\"]\n[Date \"????.??.??\"]\n[Round \"3\"]\n"}},
        {"tag names are case-sensitive",
         "[event \"lower\"]\n[Event \"Upper\"]\n1. e4 *",
         "",
         {"[Event \"Upper\"]\n", "[event \"lower\"]\n"}},
        {"empty tags are written back",
         "[Event \"\"]\n[WhiteElo \"\"]\n[BlackElo \"\"]\n[ECO \"\"]\n1. e4 *",
         "",
         {"[Event \"\"]\n", "[WhiteElo \"\"]\n[BlackElo \"\"]\n[ECO \"\"]\n"}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case name, since the checks below carry no message of their
        // own.
        SCOPED_TRACE(c.name);
        // A null move or illegal move stops the load at the move before. The Result tag is then
        // written as "*", so an unfinished game claims no result.
        EXPECT_EQ(Load(c.source), c.said);
        std::vector<Move> moves = HistoryMoves();
        ASSERT_EQ(WritePgn("a.pgn", nullptr, 0), 0);
        std::string first = ReadFile("a.pgn");
        EXPECT_EQ(ExportProblems(first), "") << first;
        for (const std::string& s : c.expected)
            EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << first;
        EXPECT_EQ(Load(first), "");
        EXPECT_EQ(HistoryMoves(), moves);
        ASSERT_EQ(WritePgn("b.pgn", nullptr, 0), 0);
        EXPECT_EQ(ReadFile("b.pgn"), first);
    }
}

// A game longer than the history holds is cut with a message naming where,
// and saved unfinished; one of any recorded length is kept whole.
TEST_F(PgnWriteTest, LongGamesAreKeptOrCutAndSavedUnfinished) {
    std::string shuffle;
    // 150 repeats of four half-moves make 600 half-moves, so the last index is 599.
    for (int i = 0; i < 150; ++i) shuffle += "Nf3 Nf6 Ng1 Ng8 ";
    EXPECT_EQ(Load("[Result \"1/2-1/2\"]\n" + shuffle + "1/2-1/2\n"), "");
    EXPECT_EQ(historyTop, 599);
    ASSERT_EQ(WritePgn("long.pgn", nullptr, 0), 0);
    EXPECT_NE(ReadFile("long.pgn").find("[Result \"1/2-1/2\"]"), std::string::npos);

    // Three times as long is 1800 half-moves, more than PGN_MAX_HALF_MOVES as long as that is
    // under 1800. The check below fixes only its lower bound, 1200.
    std::string tooLong = shuffle + shuffle + shuffle;
    std::string said = Load("[Result \"1/2-1/2\"]\n" + tooLong + "1/2-1/2\n");
    EXPECT_GE(PGN_MAX_HALF_MOVES, 1200);
    EXPECT_EQ(historyTop, PGN_MAX_HALF_MOVES - 1);
    EXPECT_EQ(said, "Game too long: only its first " + std::to_string(PGN_MAX_HALF_MOVES) +
                        " half-moves are kept, up to 617... Nf6\n");
    // The cut game is saved with "*" in both the Result tag and the final token, though the source
    // claimed a draw.
    ASSERT_EQ(WritePgn("cut.pgn", nullptr, 0), 0);
    std::string saved = ReadFile("cut.pgn");
    EXPECT_NE(saved.find("[Result \"*\"]"), std::string::npos);
    EXPECT_EQ(saved.substr(saved.size() - 3), "*\n\n");
}

// Chess960 games are refused with a message that says so.
TEST_F(PgnWriteTest, Chess960IsRefusedSayingSo) {
    // The castling field uses file letters (HFhf), not KQkq.
    const std::string fen960 = "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9";
    struct Case {
        std::string source;
        std::string said;
    };
    const Case cases[] = {
        {"[Variant \"Chess960\"]\n[FEN \"" + fen960 + "\"]\n9. O-O *",
         "Error: Chess960 is not supported (Variant \"Chess960\")\n"},
        {"[Variant \"fischerandom\"]\n1. e4 *",
         "Error: Chess960 is not supported (Variant \"fischerandom\")\n"},
        {"[FEN \"" + fen960 + "\"]\n9. O-O *",
         "Error: Chess960 is not supported (FEN " + fen960 + ")\n"},
    };
    // A refused variant leaves the game that was loaded before, "1. d4", untouched; each message
    // names either the Variant tag value or the FEN.
    for (const Case& c : cases) {
        Load("1. d4 *");
        EXPECT_EQ(Load(c.source), c.said);
        EXPECT_EQ(Moves(), "d4") << "the game in memory stays";
    }
}

// The PGN scanner reads most moves with its own quick SAN reader and leaves
// the rest to ParseMove; a game must load the same whichever of the two reads
// a move. Random games (seeded) give the positions, and every legal move is
// written in the forms real files use: exact SAN, over- and
// under-disambiguated, long algebraic, with and without the capture and check
// marks.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "position/hooks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "records/move_report.h"
#include "records/pgn.h"
#include "tests/support/engine_setup.h"

namespace {

// What a written move says about the move it means.
struct MoveForm {
    std::string text;
    int piece, fromFile, fromRank, to, promotion;  // -1: not said
    bool castle;
};

// The legal moves a form fits; the readers ignore capture and check marks,
// so the oracle does too.
std::vector<Move> Fitting(const MoveForm& f, const std::vector<Move>& legal, Move castle) {
    if (f.castle) return {castle};
    std::vector<Move> fit;
    for (Move m : legal) {
        int from = MoveFrom(m);
        if ((m & MOVE_CASTLE) || pieceOn[from] != f.piece || MoveTo(m) != f.to ||
            MovePromotion(m) != f.promotion)
            continue;
        if ((f.fromFile >= 0 && FileOf(from) != f.fromFile) ||
            (f.fromRank >= 0 && RankOf(from) != f.fromRank))
            continue;
        fit.push_back(m);
    }
    return fit;
}

// The part of a move word a text names: the quick reader's words lack the
// captured piece, which the move's making fills in.
Move Named(Move m) { return m & (MOVE_FROM_MASK | MOVE_TO_MASK | MOVE_PROMOTION_MASK); }

// Every way a file may write move m, whose SAN is san.
std::vector<MoveForm> FormsOf(Move m, const std::string& san) {
    std::string mark = san.back() == '+' || san.back() == '#' ? san.substr(san.size() - 1) : "";
    std::string bare = san.substr(0, san.size() - mark.size());
    int from = MoveFrom(m), to = MoveTo(m), piece = pieceOn[from];
    std::vector<MoveForm> forms;
    auto add = [&](const std::string& text, int file, int rank) {
        for (const std::string& end : {std::string(), mark, std::string("+")})
            forms.push_back({text + end, piece, file, rank, to, MovePromotion(m), false});
    };
    if (m & MOVE_CASTLE) {
        forms.push_back({bare, KING, -1, -1, to, 0, true});
        forms.push_back({bare + mark, KING, -1, -1, to, 0, true});
        return forms;
    }
    std::string target = squareName[to];
    bool capture = MoveCaptured(m) != 0 || (m & MOVE_EN_PASSANT);
    if (piece == PAWN) {
        std::string promotion;
        if (int p = MovePromotion(m)) promotion = std::string(1, pieceLetterUpper[p]);
        // A pawn move names its file: the destination's for a push.
        std::string head = capture ? std::string(1, fileLetter[FileOf(from)]) + "x" : "";
        add(head + target + (promotion.empty() ? "" : "=" + promotion), FileOf(from), -1);
        if (!promotion.empty()) add(head + target + promotion, FileOf(from), -1);
        // Long algebraic: both squares, a hyphen or the capture mark between.
        add(std::string(squareName[from]) + (capture ? "x" : "-") + target + promotion,
            FileOf(from), RankOf(from));
        return forms;
    }
    std::string letter(1, pieceLetterUpper[piece]);
    std::string file(1, fileLetter[FileOf(from)]), rank(1, rankDigit[RankOf(from)]);
    for (const std::string& x :
         capture ? std::vector<std::string>{"", "x"} : std::vector<std::string>{""}) {
        add(letter + x + target, -1, -1);
        add(letter + file + x + target, FileOf(from), -1);
        add(letter + rank + x + target, -1, RankOf(from));
        add(letter + file + rank + x + target, FileOf(from), RankOf(from));
    }
    if (!capture) add(letter + file + rank + "-" + target, FileOf(from), RankOf(from));
    // Origins that may name another piece, or none: a reader must not stretch them.
    for (int i = 0; i < 8; ++i) {
        std::string otherFile(1, fileLetter[i]), otherRank(1, rankDigit[i]);
        forms.push_back({letter + otherFile + target, piece, i, -1, to, 0, false});
        forms.push_back({letter + otherRank + target, piece, -1, i, to, 0, false});
    }
    return forms;
}

// Checks every form of every legal move of the current position.
void CheckBothReaders(const std::string& where) {
    std::vector<Move> legal = LegalMoves();
    GenerateLegalMoves(1);
    std::vector<std::string> sans;
    for (Move m : legal) sans.push_back(MoveToSan(m, 1));
    for (size_t i = 0; i < legal.size(); ++i) {
        Move m = legal[i];
        // The exact SAN names the move for ParseMove; the quick reader
        // leaves a SAN it does not read (a whole origin square) to it.
        Move quick = MatchPlainSan(sans[i].c_str());
        MoveListEntry* parsed = ParseMove(sans[i].c_str());
        ASSERT_TRUE(parsed && parsed->move == m) << sans[i] << " at " << where;
        if (quick) {
            ASSERT_EQ(Named(quick), Named(m)) << sans[i] << " at " << where;
        }
        for (const MoveForm& f : FormsOf(m, sans[i])) {
            std::vector<Move> fit = Fitting(f, legal, m);
            Move expected = fit.size() == 1 ? fit[0] : 0;
            Move quickMove = MatchPlainSan(f.text.c_str());
            parsed = ParseMove(f.text.c_str());
            Move parsedMove = parsed ? parsed->move : 0;
            // The quick reader may decline (0); what it names, ParseMove names too.
            if (quickMove) {
                EXPECT_EQ(Named(quickMove), Named(expected)) << f.text << " at " << where;
            }
            EXPECT_EQ(parsedMove, expected) << f.text << " at " << where;
        }
    }
}

// Positions where disambiguation and promotions are common, besides the start.
constexpr const char* kStarts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "N3k2N/1P4P1/8/3Q1Q2/8/3Q1Q2/1p4p1/N3K2N w - -",
    "r3k2r/1P2n1P1/8/2N1N3/2n1n3/8/1p2N1p1/R3K2R b KQkq -",
    "4k3/8/8/2pP4/8/8/8/4K3 w - c6",
};

TEST(SanReaders, AgreeOnEveryFormOfEveryMoveInRandomGames) {
    std::mt19937 random(20);
    for (const char* start : kStarts) {
        for (int game = 0; game < 4; ++game) {
            ASSERT_TRUE(LoadFen(start)) << start;
            for (int ply = 0; ply < 60; ++ply) {
                std::string where = std::string(start) + " game " + std::to_string(game) + " ply " +
                                    std::to_string(ply);
                CheckBothReaders(where);
                if (HasFatalFailure()) break;
                std::vector<Move> legal = LegalMoves();
                if (legal.empty() || historyTop + 2 >= HISTORY_SIZE) break;
                Move m = legal[random() % legal.size()];
                DoMove(board.sideToMove, &m);
            }
            if (HasFatalFailure()) break;
        }
    }
}

TEST(SanReaders, ReportingReaderSaysWhatItTriedAndShowsAnAmbiguity) {
    struct Case {
        const char* fen;
        const char* text;
        bool found;
        const char* output;
    } const cases[] = {
        {"4k3/2b5/8/1N1N4/8/8/6b1/4K3 w - -", "NxB", false,
         "Trying b5g2: N  Trying b5c7: Y  Trying d5g2: N  Trying d5c7: Y  "
         "Ambiguous move: NxB NB\n[board]"},
        {"4k3/2b5/8/1N6/8/8/6b1/4K3 w - -", "NxB", true, "Trying b5g2: N  Trying b5c7: Y  "},
        {"4k3/8/3p4/4P3/3p4/4P3/8/4K3 w - -", "ed+", false, "Ambiguous move: ed+ ed\n[board]"},
        {"4k3/8/3p4/4P3/3p4/4P3/8/4K3 w - -", "exd6", true, ""},
        {"4k3/8/3p4/4P3/3p4/4P3/8/4K3 w - -", "Qd2", false, ""},
    };
    StartEngine();
    void (*savedHook)() = displayBoardHook;
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen)) << c.fen;
        displayBoardHook = [] { std::printf("[board]"); };
        testing::internal::CaptureStdout();
        MoveListEntry* entry = ParseMoveReporting(c.text);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.text;
        EXPECT_EQ(entry != nullptr, c.found) << c.text;
    }
    displayBoardHook = savedHook;
}

}  // namespace

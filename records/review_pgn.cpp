/*
 * Turns a game review into PGN text: scores become "[%eval]" comments, a marked move gets its
 * glyph and the engine's line as a numbered variation, and both sides' tallies go before the first
 * move. WriteReviewedGame points each history comment, the initial comment and the extra tags at
 * strings it builds, calls WritePgn, then puts the kept pointers back, so those strings must live
 * until WritePgn returns.
 */
#include "records/review_pgn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "records/pgn.h"
#include "records/version.h"
#include "search/score.h"

std::string EvalText(int whiteScore) {
    char text[16];
    if (IsMateScore(whiteScore)) {
        int moves = MateInMoves(whiteScore);
        if (moves == 0) return "";
        std::snprintf(text, sizeof text, "#%d", moves);
    } else {
        // Whole numbers: no "-0.00" for a score just below zero.
        int size = std::abs(whiteScore);
        // Example: -5 gives size 5 and prints "-0.05", while 120 prints "1.20".
        std::snprintf(text, sizeof text, "%s%d.%02d", whiteScore < 0 ? "-" : "", size / 100,
                      size % 100);
    }
    return text;
}

static std::string EvalComment(int whiteScore) {
    std::string eval = EvalText(whiteScore);
    return eval.empty() ? eval : "{[%eval " + eval + "]}";
}

// The review's line in the place of history entry i's move, numbered as
// the game's moves are.
static std::string LineText(const PositionReview& before, int i) {
    std::string text;
    int number = MoveNumberAt(i);
    int side = MoverAt(i);
    char word[32];
    // Black's move keeps the number and the next white move takes the next one, so a black move at
    // 12 with the line e5 Nf3 gives "12... e5 13. Nf3".
    for (int k = 0; k < before.lineLength; ++k) {
        if (side == WHITE)
            std::snprintf(word, sizeof word, "%d. %s", number, before.lineSan[k]);
        else if (k == 0)
            std::snprintf(word, sizeof word, "%d... %s", number, before.lineSan[k]);
        else
            std::snprintf(word, sizeof word, "%s", before.lineSan[k]);
        if (k > 0) text += ' ';
        text += word;
        if (side == BLACK) ++number;
        side ^= 1;
    }
    return text;
}

std::string MoveAnnotation(const GameReview& review, int i) {
    // The note needs the reviewed position after the move, index i + 1, so i must be below count -
    // 1.
    if (i < 0 || i + 1 >= review.count) return "";
    const PositionReview& before = review.at[i];
    const PositionReview& after = review.at[i + 1];
    const MoveMark mark = MarkOfMove(before, after, gameHistory[i].move, MoverAt(i));
    std::string text;
    auto add = [&text](const std::string& part) {
        if (part.empty()) return;
        if (!text.empty()) text += ' ';
        text += part;
    };
    if (mark != MoveMark::NONE) add(moveMarkText[int(mark)].nag);
    if (after.searched) add(EvalComment(after.score));
    // The variation stands in place of move i, so LineText numbers it from i, and its score is
    // that of the position before the move.
    if (mark != MoveMark::NONE && before.lineLength > 0) {
        std::string eval = EvalComment(before.score);
        add("(" + LineText(before, i) + (eval.empty() ? "" : " " + eval) + ")");
    }
    return text;
}

static std::string Count(int n, MoveMark mark) {
    const MoveMarkText& t = moveMarkText[int(mark)];
    return std::to_string(n) + " " + (n == 1 ? t.name : t.names);
}

std::string TallyComment(const SideTally tally[2], const char* how, bool partial) {
    std::string text = std::string("{") + PROGRAM_NAME + " " + PROGRAM_VERSION + ", " + how + ".";
    const char* sideName[2] = {"White", "Black"};
    for (int side : {WHITE, BLACK}) {
        const SideTally& t = tally[side];
        // marks[1], marks[2] and marks[3] are read as inaccuracies, mistakes and blunders.
        text += std::string(" ") + sideName[side] + ": " + Count(t.marks[1], MoveMark::INACCURACY) +
                ", " + Count(t.marks[2], MoveMark::MISTAKE) + ", " +
                Count(t.marks[3], MoveMark::BLUNDER) + ", average centipawn loss " +
                std::to_string(t.AverageLoss()) + ".";
    }
    if (partial)
        text += " The review stopped early: the moves without an evaluation were not reviewed.";
    return text + "}";
}

int WriteReviewedGame(const char* path, const GameReview& review, const char* how, int append,
                      const char* resultText) {
    // History entries run from 0 to historyTop, and a full review holds moves + 1 positions, the
    // start included.
    const int moves = historyTop + 1;
    // None of these strings changes after data() is taken, so the pointers stay valid through
    // WritePgn.
    std::vector<std::string> notes(moves);
    std::vector<char*> keptComments(moves);
    for (int i = 0; i < moves; ++i) {
        keptComments[i] = gameHistory[i].comment;
        notes[i] = MoveAnnotation(review, i);
        // The game's own comment follows the review's note.
        if (keptComments[i] && keptComments[i][0]) notes[i] += ' ' + std::string(keptComments[i]);
        if (!notes[i].empty()) gameHistory[i].comment = notes[i].data();
    }
    SideTally tally[2];
    TallyGame(review, tally);
    char* keptInitial = pgnTags.initialComment;
    // Fewer than moves + 1 reviewed positions leaves some moves without an evaluation, so the
    // tally says the review stopped early.
    std::string initial = TallyComment(tally, how, review.count < moves + 1);
    if (keptInitial && keptInitial[0]) initial += ' ' + std::string(keptInitial);
    pgnTags.initialComment = initial.data();
    char* keptTags = pgnTags.extraTags;
    std::string tags = keptTags ? keptTags : "";
    // A game that already names an annotator keeps its own tag.
    if (tags.find("[Annotator ") == std::string::npos)
        tags += std::string("[Annotator \"") + PROGRAM_NAME + " " + PROGRAM_VERSION + "\"]\n";
    pgnTags.extraTags = tags.data();

    int status = WritePgn(path, resultText, append);

    // The kept pointers go back whatever WritePgn returned, before the local strings die.
    pgnTags.extraTags = keptTags;
    pgnTags.initialComment = keptInitial;
    for (int i = 0; i < moves; ++i) gameHistory[i].comment = keptComments[i];
    return status;
}

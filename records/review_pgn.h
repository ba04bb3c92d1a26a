// A reviewed game written as PGN: each move with the score of the position
// it leaves as "[%eval]" in a comment (the form other programs read), the
// glyph of its mark, and for a marked move the engine's line as a
// variation; the two sides' tallies in a comment before the first move and
// the engine in the Annotator tag. The game's own comments, variations and
// tags are kept after what the review adds.
#pragma once

#include <cstddef>
#include <string>

#include "records/analysis.h"

// The "[%eval ...]" text of a score from White's view: pawns with two
// decimals ("0.35", "-1.20"), or a mate in moves ("#3", "#-2"). Empty for a
// position already mated, which needs no score.
std::string EvalText(int whiteScore);
// What the review adds after history entry i's move (empty when the review
// did not reach the position after it).
std::string MoveAnnotation(const GameReview& review, int i);
// The comment of both sides' tallies, with what the review was (say "1 s a
// move"); partial says the review stopped early.
std::string TallyComment(const SideTally tally[2], const char* how, bool partial);

// Appends (append 1) or writes (0) the game in memory with the review's
// annotations, as WritePgn does (resultText as there); the game and its
// comments are unchanged afterwards. 0, or -1 when the file can't be
// written (said).
int WriteReviewedGame(const char* path, const GameReview& review, const char* how, int append,
                      const char* resultText = nullptr);

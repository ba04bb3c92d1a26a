// Scores and their landmarks.
//
// Scores are in hundredths of a pawn, from the side to move's point of view.
// A side mated at ply p scores p - MATE_SCORE, so the side that mates it, one
// ply nearer the root, scores MATE_SCORE - p: the sooner the mate, the larger
// the score. Anything beyond MATE_BOUND in size is a mate score; every
// evaluation stays far inside it.
#pragma once

constexpr int MATE_SCORE = 32769;         // MATE_SCORE - ply: mating the side to move at ply
constexpr int MATED_SCORE = -MATE_SCORE;  // + ply: the score of a side mated at that ply
constexpr int INFINITE_SCORE = 32767;     // the widest window bound
constexpr int NO_ROOT_SCORE = -32768;     // rootBestScore before the first root move completes
constexpr int MATE_BOUND = 32512;         // window bound beyond which scores are mates
constexpr int DRAW_SCORE = 0;

// The score of a side mated at ply, to that side.
constexpr int MatedIn(int ply) { return ply + MATED_SCORE; }
// The score of the side that mates the side to move at ply, to the mating side.
constexpr int MateIn(int ply) { return MATE_SCORE - ply; }

constexpr bool IsMateScore(int score) { return score > MATE_BOUND || score < -MATE_BOUND; }

// The ply, counted from the root at ply 1, where a mate score's mate falls.
constexpr int MateDistance(int score) { return MATE_SCORE - (score < 0 ? -score : score); }

// A mate score in whole moves for the side it favours: positive when the side
// to move mates, negative when it is mated.
constexpr int MateInMoves(int score) {
    return score > 0 ? (MATE_SCORE - score) / 2 : -((score + MATE_SCORE) / 2);
}

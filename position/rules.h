// The rules' verdict on the current position: whether chess itself ends the
// game here, and how. The engine's own, wider idea of a drawn position only
// shapes its play and lives with the evaluation.
#pragma once

enum GameEnd {
    END_NONE,
    END_WHITE_MATES,
    END_BLACK_MATES,
    END_STALEMATE,
    END_REPETITION,
    END_FIFTY_MOVES,
    END_MATERIAL,
};

// Mate, stalemate, too little material to mate, the third occurrence of the
// position, or a hundred half-moves without a capture or pawn move. Uses the
// move list of ply 1.
GameEnd ChessRulesEnd();
// No sequence of legal moves can mate: bare kings, one minor piece, or
// bishops all on squares of one colour.
bool InsufficientMaterial();
// Half-moves since the last capture, pawn move or castling.
int ReversibleHalfMoves();

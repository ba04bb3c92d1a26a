/*
 * Plays and takes back moves and null moves on the global board, and counts repetitions. DoMove
 * updates the piece sets, rotated occupancy boards, pieceOn, timesMoved, material, hash keys,
 * castling rights and en-passant square step by step. It also pushes a HistoryEntry holding what
 * UndoMove cannot cheaply recompute. UndoMove reverses the piece changes and takes keys, rights
 * and the en-passant square back from that entry before popping it. The captured piece travels in
 * the move word itself, so UndoMove must receive the word DoMove wrote back. Null moves push
 * entries too, so RepetitionCount sees their keys.
 */
#include "position/makemove.h"

#include "position/bitboard.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// Moves one man on the three rotated boards only; the unrotated occupancy is left to the
// UpdateOccupancy call at the end of DoMove and UndoMove.
static inline void MoveRotated(int from, int to) {
    board.occupiedR90 ^= R90Bit(from) | R90Bit(to);
    board.occupiedR45 ^= R45Bit(from) | R45Bit(to);
    board.occupiedR315 ^= R315Bit(from) | R315Bit(to);
}

// Flips one square on the rotated boards, for changes that touch a single square: the origin of a
// capture, whose destination stays occupied, or a pawn taken en passant.
static inline void ToggleRotated(int s) {
    board.occupiedR90 ^= R90Bit(s);
    board.occupiedR45 ^= R45Bit(s);
    board.occupiedR315 ^= R315Bit(s);
}

// Clears a right only while it is still held, so its hash key is toggled at most once; the key
// index is the position of the right's single bit.
static inline void RemoveRight(int right) {
    if (board.castleRights & right) {
        hashKey ^= castleKeys[__builtin_ctz(right)];
        board.castleRights &= int16_t(~right);
    }
}

// Rook squares of a castling move, from the king's destination.
static inline void CastleRookSquares(int kingTo, int& rookFrom, int& rookTo) {
    // Bit 2 of the destination tells the sides apart. g1 (6) and g8 (62) have it, so the rook goes
    // h1 (7) to f1 (5) or h8 (63) to f8 (61). c1 (2) and c8 (58) lack it, giving a1 (0) to d1 (3)
    // or a8 (56) to d8 (59).
    if (kingTo & 4) {
        rookFrom = kingTo + 1;
        rookTo = kingTo - 1;
    } else {
        rookFrom = kingTo - 2;
        rookTo = kingTo + 1;
    }
}

constexpr int a1 = 0, h1 = 7, a8 = 56, h8 = 63;

void DoMove(int side, Move* move) {
    const int x = side ^ 1;
    const Move m = *move;
    const int from = MoveFrom(m), to = MoveTo(m);
    const int piece = pieceOn[from];
    // Read before any board change. For an en-passant capture the destination is empty, so
    // captured is EMPTY and the taken pawn is handled further down.
    const int captured = pieceOn[to];
    // The piece leaves its square; the history grows by one entry.
    board.pieces[side][piece] ^= squareBit[from] | squareBit[to];
    HistoryEntry& e = gameHistory[++historyTop];
    if (captured) {
        // The destination stays occupied: only the origin leaves the rotated boards.
        ToggleRotated(from);
    } else {
        MoveRotated(from, to);
    }
    // Save what cannot be recomputed cheaply on the way back.
    e.epSquare = board.epSquare;
    e.castleRights = board.castleRights;
    e.lastIrreversible = int16_t(lastIrreversible);
    e.timesMovedTo = int16_t(timesMoved[to]);
    e.comment = nullptr;
    // The piece carries its move count to the destination; the destination's old count was saved
    // in the entry so UndoMove can put it back.
    timesMoved[to] = timesMoved[from] + 1;
    timesMoved[from] = 0;
    pieceOn[from] = EMPTY;
    pieceOn[to] = piece;
    // Keys are saved before any toggling, so UndoMove restores them wholesale instead of undoing
    // each XOR.
    e.hashKey = hashKey;
    e.pawnHashKey = pawnHashKey;
    // Keys of the old en-passant right and of the moving piece.
    if (board.epSquare > -1) hashKey ^= epKeys[board.epSquare];
    hashKey ^= pieceKeys[side][piece][from] ^ pieceKeys[side][piece][to];
    if (piece == KING)
        board.kingSquare[side] = int16_t(to);
    else if (piece == PAWN)
        pawnHashKey ^= pieceKeys[side][PAWN][from] ^ pieceKeys[side][PAWN][to];
    // Capture.
    Move result = m;
    if (captured) {
        ++captureCount[side];
        board.pieces[x][captured] ^= squareBit[to];
        hashKey ^= pieceKeys[x][captured][to];
        // The captured kind is stored in the move from bit 15 up, where MoveCaptured reads it back
        // in UndoMove.
        result |= captured << 15;
        // pieceMaterial counts no pawns (FinishBoard derives it as material less 100 per pawn), so
        // a pawn capture lowers only material.
        if (captured == PAWN) {
            board.material[x] -= 100;
            pawnHashKey ^= pieceKeys[x][PAWN][to];
        } else {
            board.material[x] -= int16_t(pieceValue[captured]);
            board.pieceMaterial[x] -= int16_t(pieceValue[captured]);
        }
    }
    // Promotion.
    if (int p = MovePromotion(m)) {
        // The pawn set on the destination above becomes the promoted piece. Material rises by the
        // piece's value less the pawn's 100, while pieceMaterial, which has no pawns, rises by the
        // full value.
        board.pieces[side][p] |= squareBit[to];
        board.pieces[side][PAWN] ^= squareBit[to];
        hashKey ^= pieceKeys[side][PAWN][to] ^ pieceKeys[side][p][to];
        pawnHashKey ^= pieceKeys[side][PAWN][to];
        pieceOn[to] = p;
        board.material[side] += int16_t(pieceValue[p] - 100);
        board.pieceMaterial[side] += int16_t(pieceValue[p]);
    }
    // En passant: the captured pawn stands beside the destination.
    if (m & MOVE_EN_PASSANT) {
        // board.epSquare is still the right this move used, since it is replaced only further
        // down. The taken pawn stands one rank behind it from the mover's side: white capturing
        // onto e6 (44) removes the pawn on e5 (36).
        int c = side == WHITE ? board.epSquare - 8 : board.epSquare + 8;
        ++captureCount[side];
        board.pieces[x][PAWN] ^= squareBit[c];
        ToggleRotated(c);
        hashKey ^= pieceKeys[x][PAWN][c];
        pawnHashKey ^= pieceKeys[x][PAWN][c];
        board.material[x] -= 100;
        pieceOn[c] = EMPTY;
    }
    // Irreversible moves start a new repetition window.
    if (captured || (m & MOVE_CASTLE) || piece == PAWN) lastIrreversible = historyTop;
    // Castling brings the rook along.
    if (m & MOVE_CASTLE) {
        int rookFrom, rookTo;
        CastleRookSquares(to, rookFrom, rookTo);
        board.pieces[side][ROOK] ^= squareBit[rookFrom] | squareBit[rookTo];
        MoveRotated(rookFrom, rookTo);
        hashKey ^= pieceKeys[side][ROOK][rookFrom] ^ pieceKeys[side][ROOK][rookTo];
        board.castled[side] = 1;
        timesMoved[rookFrom] = 0;
        timesMoved[rookTo] = 1;
        pieceOn[rookFrom] = EMPTY;
        pieceOn[rookTo] = ROOK;
    }
    // Castling rights lost by moving a king or rook, or by losing a rook.
    if (board.castleRights) {
        // Skipped once neither side has rights. Taking a rook on its home corner removes its
        // owner's right there; for example white capturing on h8 drops black's king-side right.
        if (side == WHITE) {
            if (piece == KING) {
                RemoveRight(CASTLE_WK);
                RemoveRight(CASTLE_WQ);
            } else if (piece == ROOK) {
                if (from == h1) RemoveRight(CASTLE_WK);
                if (from == a1) RemoveRight(CASTLE_WQ);
            }
            if (captured == ROOK) {
                if (to == h8) RemoveRight(CASTLE_BK);
                if (to == a8) RemoveRight(CASTLE_BQ);
            }
        } else {
            if (piece == KING) {
                RemoveRight(CASTLE_BK);
                RemoveRight(CASTLE_BQ);
            } else if (piece == ROOK) {
                if (from == h8) RemoveRight(CASTLE_BK);
                if (from == a8) RemoveRight(CASTLE_BQ);
            }
            if (captured == ROOK) {
                if (to == h1) RemoveRight(CASTLE_WK);
                if (to == a1) RemoveRight(CASTLE_WQ);
            }
        }
    }
    // A double step leaves an en-passant square behind.
    if (piece == PAWN && (to - from == 16 || from - to == 16)) {
        // A double step's squares differ by 16 and the square passed is their mean: e2 (12) to e4
        // (28) gives e3 (20). The new key goes in after the old one was taken out above.
        board.epSquare = int16_t((from + to) / 2);
        hashKey ^= epKeys[board.epSquare];
    } else {
        board.epSquare = -1;
    }
    // The other side is to move; the move as made is recorded.
    hashKey ^= sideKey;
    board.sideToMove = int16_t(x);
    UpdateOccupancy();
    *move = result;
    e.move = result;
}

void UndoMove(int side, Move* move) {
    // side is the colour now to move, so m is the colour whose move is being taken back.
    const int m = side ^ 1;
    const Move mv = *move;
    const HistoryEntry& e = gameHistory[historyTop];
    const int from = MoveFrom(mv), to = MoveTo(mv);
    // This is the man that moved, or for a promotion the promoted piece, which the promotion step
    // below turns back into a pawn.
    const int piece = pieceOn[to];
    const int c = MoveCaptured(mv);
    // The piece goes back to its square.
    board.pieces[m][piece] ^= squareBit[to] | squareBit[from];
    if (c)
        ToggleRotated(from);
    else
        MoveRotated(to, from);
    // Reverses DoMove's count transfer: the origin gets one less than the destination holds, and
    // the destination gets its saved count.
    timesMoved[from] = timesMoved[to] - 1;
    timesMoved[to] = e.timesMovedTo;
    pieceOn[from] = piece;
    pieceOn[to] = EMPTY;
    if (piece == KING) board.kingSquare[m] = int16_t(from);
    // The captured piece returns.
    if (c) {
        --captureCount[m];
        board.pieces[side][c] |= squareBit[to];
        pieceOn[to] = c;
        // pieceMaterial is left alone for a pawn, matching DoMove, which took only material down
        // for it.
        board.material[side] += int16_t(pieceValue[c]);
        if (c != PAWN) board.pieceMaterial[side] += int16_t(pieceValue[c]);
    }
    // The promoted piece becomes a pawn again.
    if (int p = MovePromotion(mv)) {
        pieceOn[from] = PAWN;
        // The promoted piece's bit was moved back to the origin with the piece set above; here it
        // is swapped for a pawn on that square.
        board.pieces[m][p] ^= squareBit[from];
        board.pieces[m][PAWN] |= squareBit[from];
        board.material[m] += int16_t(100 - pieceValue[p]);
        board.pieceMaterial[m] -= int16_t(pieceValue[p]);
    }
    // The pawn taken en passant returns.
    if (mv & MOVE_EN_PASSANT) {
        --captureCount[m];
        // The saved en-passant square is used, because the move itself cleared board.epSquare.
        int sq = m == WHITE ? e.epSquare - 8 : e.epSquare + 8;
        board.pieces[side][PAWN] |= squareBit[sq];
        ToggleRotated(sq);
        pieceOn[sq] = PAWN;
        board.material[side] += 100;
    }
    // The castling rook goes home.
    if (mv & MOVE_CASTLE) {
        int rookFrom, rookTo;
        CastleRookSquares(to, rookFrom, rookTo);
        board.pieces[m][ROOK] ^= squareBit[rookFrom] | squareBit[rookTo];
        MoveRotated(rookTo, rookFrom);
        pieceOn[rookFrom] = ROOK;
        pieceOn[rookTo] = EMPTY;
        timesMoved[rookFrom] = timesMoved[rookTo] = 0;
        board.castled[m] = 0;
    }
    // Occupancy, keys and the history entry as they were.
    UpdateOccupancy();
    // Keys, rights and the en-passant square come straight from the entry rather than being
    // rebuilt, which holds only when moves are undone in the reverse order of making.
    hashKey = e.hashKey;
    pawnHashKey = e.pawnHashKey;
    lastIrreversible = e.lastIrreversible;
    board.castleRights = e.castleRights;
    board.epSquare = e.epSquare;
    board.sideToMove = int16_t(m);
    --historyTop;
}

// Passes the move inside the search. Only the side, the en-passant square and the hash key change,
// and the entry keeps their old values with MOVE_NULL as its move. lastIrreversible is left alone,
// so the repetition window stretches across null moves.
void DoNullMove(int side) {
    HistoryEntry& e = gameHistory[++historyTop];
    e.epSquare = board.epSquare;
    e.castleRights = board.castleRights;
    e.hashKey = hashKey;
    if (board.epSquare > -1) hashKey ^= epKeys[board.epSquare];
    hashKey ^= sideKey;
    e.move = MOVE_NULL;
    board.sideToMove = int16_t(side ^ 1);
    board.epSquare = -1;
}

void UndoNullMove(int side) {
    const HistoryEntry& e = gameHistory[historyTop];
    // side is the colour to move after the null move, as with UndoMove; the side to move becomes
    // its opponent again.
    board.sideToMove = int16_t(side ^ 1);
    hashKey = e.hashKey;
    board.castleRights = e.castleRights;
    board.epSquare = e.epSquare;
    --historyTop;
}

// Counts earlier entries whose key equals the current one. Entry i holds the key from before move
// i, which is the position after i - 1 moves. Starting at historyTop - 3 and stepping by two
// visits only positions with the same side to move, the nearest being four plies back, the first
// that can repeat. With historyTop 10 it checks entries 7, 5, 3 and so on down to
// lastIrreversible.
int16_t RepetitionCount() {
    int i = historyTop - 3;
    if (i < lastIrreversible) return 0;
    // After a set-up the window may reach back past the first entry.
    const int first = lastIrreversible > 0 ? lastIrreversible : 0;
    int16_t count = 0;
    for (; i >= first; i -= 2)
        if (gameHistory[i].hashKey == hashKey) ++count;
    return count;
}

}  // namespace KESTREL_LEVEL_NAMESPACE

/*
 * Generates moves for the side to move into a ply's list, which runs from moveListStart[ply] to
 * moveListStart[ply + 1]. Each generator appends at the current end and moves that end forward. A
 * caller can therefore build a list in stages, captures then quiet moves, or start afresh as
 * GenerateLegalMoves does. Most generators leave king safety to RemoveIllegalMoves; castling and
 * check evasions test attacks as they go. FindLegalMove and IsMoveValid check a move given from
 * outside against the current position.
 */
#include "position/movegen.h"

#include "position/attacks.h"
#include "position/makemove.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// Square numbers run rank by rank from a1 (0) to h8 (63).
constexpr int e1 = 4, c1 = 2, g1 = 6, b1 = 1, a1 = 0, h1 = 7, f1 = 5, d1 = 3;
constexpr int e8 = 60, c8 = 58, g8 = 62, b8 = 57, a8 = 56, h8 = 63, f8 = 61, d8 = 59;

constexpr Bitboard RANK_1 = 0xFF00000000000000ULL;  // a1..h1 are the top bits
constexpr Bitboard RANK_2 = RANK_1 >> 8;
// Rank 7 holds squares 48 to 55 (bits 15 to 8); rank 8 is the lowest byte.
constexpr Bitboard RANK_7 = 0xFF00ULL;
constexpr Bitboard RANK_8 = 0xFFULL;
// File A is the top bit of every byte and file H the lowest; these files mask out pawns whose
// diagonal step would wrap around to the other edge.
constexpr Bitboard FILE_A = 0x8080808080808080ULL;
constexpr Bitboard FILE_H = 0x0101010101010101ULL;

// Square s is bit 63 - s in every set here.
static inline bool Has(Bitboard b, int s) { return (b >> (63 - s)) & 1; }
// True on rank 1 or rank 8; for a pawn's destination this means promotion, whatever its colour.
static inline bool OnLastRank(int s) { return s >= 56 || s < 8; }

// The promoted kind goes in from bit 12 up, and each call writes four entries.
static inline MoveListEntry* AddPromotions(MoveListEntry* out, Move base) {
    // Queen first, then knight, rook, bishop.
    out[0].move = base | (QUEEN << 12);
    out[1].move = base | (KNIGHT << 12);
    out[2].move = base | (ROOK << 12);
    out[3].move = base | (BISHOP << 12);
    return out + 4;
}

// Knights, king, bishops, rooks, queens, each piece's targets in ascending order.
static inline MoveListEntry* PieceMoves(MoveListEntry* out, int s, Bitboard allowed) {
    // allowed picks the stage: every square not held by an own man, enemy men only, or empty
    // squares only.
    const Bitboard* p = board.pieces[s];
    Bitboard b;
    for (b = p[KNIGHT]; b;) {
        int from = PopFirstSquare(b);
        // Knights and the king use their empty-board reach; sliders use their attacks through the
        // current occupancy.
        for (Bitboard t = pieceReach[KNIGHT][from] & allowed; t;)
            (out++)->move = MakeMove(from, PopFirstSquare(t));
    }
    for (b = p[KING]; b;) {
        int from = PopFirstSquare(b);
        for (Bitboard t = pieceReach[KING][from] & allowed; t;)
            (out++)->move = MakeMove(from, PopFirstSquare(t));
    }
    for (b = p[BISHOP]; b;) {
        int from = PopFirstSquare(b);
        for (Bitboard t = BishopAttacks(from) & allowed; t;)
            (out++)->move = MakeMove(from, PopFirstSquare(t));
    }
    for (b = p[ROOK]; b;) {
        int from = PopFirstSquare(b);
        for (Bitboard t = RookAttacks(from) & allowed; t;)
            (out++)->move = MakeMove(from, PopFirstSquare(t));
    }
    for (b = p[QUEEN]; b;) {
        int from = PopFirstSquare(b);
        for (Bitboard t = QueenAttacks(from) & allowed; t;)
            (out++)->move = MakeMove(from, PopFirstSquare(t));
    }
    return out;
}

// Pawn captures to one side: targets already shifted; delta = target - origin.
static inline MoveListEntry* PawnCaptures(MoveListEntry* out, Bitboard targets, int delta) {
    // delta is subtracted to find the origin. White's up-left capture uses 7, so a target of d3
    // (19) comes from e2 (12).
    while (targets) {
        int to = PopFirstSquare(targets);
        Move m = MakeMove(to - delta, to);
        // Promotion is tested first. Any other capture onto the en-passant square is flagged as en
        // passant, since the target set holds that square only when it is empty.
        if (OnLastRank(to))
            out = AddPromotions(out, m);
        else if (to == board.epSquare)
            (out++)->move = m | MOVE_EN_PASSANT;
        else
            (out++)->move = m;
    }
    return out;
}

static inline MoveListEntry* PawnPushes(MoveListEntry* out, Bitboard targets, int delta,
                                        bool promote) {
    // promote is false for double steps, which never reach a last rank, and for the quiet stage,
    // whose pushes onto the last rank the caller masks off.
    while (targets) {
        int to = PopFirstSquare(targets);
        Move m = MakeMove(to - delta, to);
        if (promote && OnLastRank(to))
            out = AddPromotions(out, m);
        else
            (out++)->move = m;
    }
    return out;
}

static inline Bitboard CaptureTargets(int x) {
    // Adding the en-passant square to the enemy men lets pawn capture generation find en-passant
    // captures without a separate pass.
    Bitboard targets = board.occupiedBy[x];
    if (board.epSquare > -1) targets |= squareBit[board.epSquare];
    return targets;
}

// Castling needs the right, the rook on its corner, every square on the way empty, and no attack
// on the king's square, the square it crosses or its destination. b1 or b8 must be empty but may
// be attacked.
static inline MoveListEntry* Castling(MoveListEntry* out, int s) {
    const Bitboard occupied = board.occupied;
    if (s == WHITE) {
        if ((board.castleRights & CASTLE_WK) && Has(board.pieces[WHITE][ROOK], h1) &&
            !(rayTo[e1][g1] & occupied) && !IsSquareAttacked(e1, BLACK) &&
            !IsSquareAttacked(f1, BLACK) && !IsSquareAttacked(g1, BLACK))
            (out++)->move = MakeMove(e1, g1) | MOVE_CASTLE;
        if ((board.castleRights & CASTLE_WQ) && Has(board.pieces[WHITE][ROOK], a1) &&
            !(rayTo[e1][b1] & occupied) && !IsSquareAttacked(e1, BLACK) &&
            !IsSquareAttacked(d1, BLACK) && !IsSquareAttacked(c1, BLACK))
            (out++)->move = MakeMove(e1, c1) | MOVE_CASTLE;
    } else {
        if ((board.castleRights & CASTLE_BK) && Has(board.pieces[BLACK][ROOK], h8) &&
            !(rayTo[e8][g8] & occupied) && !IsSquareAttacked(e8, WHITE) &&
            !IsSquareAttacked(f8, WHITE) && !IsSquareAttacked(g8, WHITE))
            (out++)->move = MakeMove(e8, g8) | MOVE_CASTLE;
        if ((board.castleRights & CASTLE_BQ) && Has(board.pieces[BLACK][ROOK], a8) &&
            !(rayTo[e8][b8] & occupied) && !IsSquareAttacked(e8, WHITE) &&
            !IsSquareAttacked(d8, WHITE) && !IsSquareAttacked(c8, WHITE))
            (out++)->move = MakeMove(e8, c8) | MOVE_CASTLE;
    }
    return out;
}

static inline void Finish(int ply, MoveListEntry* out) {
    // moveListStart[ply + 1] is both the end of this ply's list and the start of the next ply's.
    // generatedCount grows by this ply's whole list as it now stands.
    moveListStart[ply + 1] = out;
    generatedCount += int32_t(out - moveListStart[ply]);
}

// Square s is bit 63 - s, so "one rank up" (s + 8) is a right shift by 8.
void GenerateAllMoves(int ply) {
    int s = board.sideToMove, x = s ^ 1;
    // Piece moves go to any square not held by an own man, which covers quiet moves and captures
    // alike.
    MoveListEntry* out = PieceMoves(moveListStart[ply + 1], s, ~board.occupiedBy[s]);
    Bitboard pawns = board.pieces[s][PAWN], empty = ~board.occupied;
    Bitboard targets = CaptureTargets(x);
    if (s == WHITE) {
        // White pawns go up, a right shift. Single pushes may promote. Double pushes need both the
        // square passed and the target empty. Captures go up-left (7) off file A and up-right (9)
        // off file H.
        out = PawnPushes(out, (pawns >> 8) & empty, 8, true);
        out = PawnPushes(out, ((((pawns & RANK_2) >> 8) & empty) >> 8) & empty, 16, false);
        out = PawnCaptures(out, ((pawns & ~FILE_A) >> 7) & targets, 7);
        out = PawnCaptures(out, ((pawns & ~FILE_H) >> 9) & targets, 9);
    } else {
        // Black mirrors white with left shifts: down-right (-7) off file H and down-left (-9) off
        // file A.
        out = PawnPushes(out, (pawns << 8) & empty, -8, true);
        out = PawnPushes(out, ((((pawns & RANK_7) << 8) & empty) << 8) & empty, -16, false);
        out = PawnCaptures(out, ((pawns & ~FILE_H) << 7) & targets, -7);
        out = PawnCaptures(out, ((pawns & ~FILE_A) << 9) & targets, -9);
    }
    out = Castling(out, s);
    Finish(ply, out);
}

void GenerateCaptures(int ply) {
    int s = board.sideToMove, x = s ^ 1;
    // Piece moves onto enemy men only, plus pawn pushes to promotion. Together with
    // GenerateQuietMoves this yields the same moves as GenerateAllMoves, in a different order.
    MoveListEntry* out = PieceMoves(moveListStart[ply + 1], s, board.occupiedBy[x]);
    Bitboard pawns = board.pieces[s][PAWN], empty = ~board.occupied;
    Bitboard targets = CaptureTargets(x);
    if (s == WHITE) {
        // Only pawns on rank 7 push here, and each such push promotes.
        out = PawnPushes(out, ((pawns & RANK_7) >> 8) & empty, 8, true);
        out = PawnCaptures(out, ((pawns & ~FILE_A) >> 7) & targets, 7);
        out = PawnCaptures(out, ((pawns & ~FILE_H) >> 9) & targets, 9);
    } else {
        out = PawnPushes(out, ((pawns & RANK_2) << 8) & empty, -8, true);
        out = PawnCaptures(out, ((pawns & ~FILE_H) << 7) & targets, -7);
        out = PawnCaptures(out, ((pawns & ~FILE_A) << 9) & targets, -9);
    }
    Finish(ply, out);
}

void GenerateQuietMoves(int ply) {
    int s = board.sideToMove;
    Bitboard empty = ~board.occupied;
    MoveListEntry* out = PieceMoves(moveListStart[ply + 1], s, empty);
    Bitboard pawns = board.pieces[s][PAWN];
    if (s == WHITE) {
        // Pushes onto the last rank are masked off, since the capture stage makes them; en-passant
        // captures also stay with that stage.
        out = PawnPushes(out, (pawns >> 8) & empty & ~RANK_8, 8, false);
        out = PawnPushes(out, ((((pawns & RANK_2) >> 8) & empty) >> 8) & empty, 16, false);
    } else {
        out = PawnPushes(out, (pawns << 8) & empty & ~RANK_1, -8, false);
        out = PawnPushes(out, ((((pawns & RANK_7) << 8) & empty) << 8) & empty, -16, false);
    }
    out = Castling(out, s);
    Finish(ply, out);
}

// Produces answers to check and appends nothing when the side to move is not in check. With a
// single checker it adds captures of it, en passant and interpositions, skipping pinned movers.
// With any number of checkers it adds king steps to unattacked squares.
void GenerateCheckEvasions(int ply) {
    int s = board.sideToMove, x = s ^ 1;
    int k = board.kingSquare[s];
    MoveListEntry* out = moveListStart[ply + 1];
    Bitboard checkers = AttackersOf(k, x);
    Bitboard ownPawns = board.pieces[s][PAWN];
    if (CountBits(checkers) == 1) {
        int c = FirstSquare(checkers);
        // a. Capture the checker.
        Bitboard capturers = AttackersOf(c, s) & ~board.pieces[s][KING];
        while (capturers) {
            int from = PopFirstSquare(capturers);
            if (IsPinned(from, s)) continue;
            // A pawn capturing a checker on the last rank promotes, giving four moves.
            if (Has(ownPawns, from) && OnLastRank(c))
                out = AddPromotions(out, MakeMove(from, c));
            else
                (out++)->move = MakeMove(from, c);
        }
        // b. En passant, when the checker is the pawn that just double-stepped.
        int e = board.epSquare;
        if (e > -1 && c == (s == WHITE ? e - 8 : e + 8)) {
            // The enemy pawn's reach from e gives the squares from which an own pawn captures onto
            // e. With white to move and e6 (44) as the en-passant square, it looks at d5 (35) and
            // f5 (37).
            Bitboard pawns = pieceReach[pawnReachKind[x]][e] & ownPawns;
            while (pawns) {
                int from = PopFirstSquare(pawns);
                if (!IsPinned(from, s)) (out++)->move = MakeMove(from, e) | MOVE_EN_PASSANT;
            }
        }
        // c. Interpose against a slider.
        if (isSlider[pieceOn[c]]) {
            // The squares strictly between king and checker, with the checker's own square
            // removed.
            Bitboard between = rayTo[k][c] & squareClear[c];
            while (between) {
                int t = PopFirstSquare(between);
                // Pawns are dropped from the attackers because a pawn reaches an empty square only
                // by a push, which the lines below add. For white that is a single push from one
                // rank behind t, or a double push onto rank index 3 from rank 2 across an empty
                // square; black mirrors this onto rank index 4.
                Bitboard blockers = AttackersOf(t, s) & ~ownPawns & ~board.pieces[s][KING];
                if (s == WHITE) {
                    if (t > 15 && Has(ownPawns, t - 8)) blockers |= squareBit[t - 8];
                    if (RankOf(t) == 3 && !Has(board.occupied, t - 8) && Has(ownPawns, t - 16))
                        blockers |= squareBit[t - 16];
                } else {
                    if (t < 55 && Has(ownPawns, t + 8)) blockers |= squareBit[t + 8];
                    if (RankOf(t) == 4 && !Has(board.occupied, t + 8) && Has(ownPawns, t + 16))
                        blockers |= squareBit[t + 16];
                }
                while (blockers) {
                    int from = PopFirstSquare(blockers);
                    if (IsPinned(from, s)) continue;
                    if (Has(ownPawns, from) && OnLastRank(t))
                        out = AddPromotions(out, MakeMove(from, t));
                    else
                        (out++)->move = MakeMove(from, t);
                }
            }
        }
    }
    // In double check only these king steps remain.
    if (checkers) {
        // The king may not step back along a slider's line, even where the king
        // itself now blocks the slider.
        Bitboard candidates = pieceReach[KING][k] & ~board.occupiedBy[s];
        // For example, with a black rook on a1 checking a king on e1, f1 looks unattacked while
        // the king still blocks the rank, so the rook's ray through e1 onward is removed.
        for (Bitboard b = checkers; b;) {
            int c = PopFirstSquare(b);
            if (isSlider[pieceOn[c]]) candidates &= ~rays[c][lineDirection[c][k]];
        }
        while (candidates) {
            int to = PopFirstSquare(candidates);
            if (!IsSquareAttacked(to, x)) (out++)->move = MakeMove(k, to);
        }
    }
    Finish(ply, out);
}

// Own pieces that stand alone between the king and an enemy slider.
static Bitboard PinnedToKing(int s, int k) {
    const Bitboard* enemy = board.pieces[s ^ 1];
    // The possible pinners are enemy bishops, rooks and queens on a line through the king on the
    // empty board.
    Bitboard pinners = (pieceReach[BISHOP][k] & (enemy[BISHOP] | enemy[QUEEN])) |
                       (pieceReach[ROOK][k] & (enemy[ROOK] | enemy[QUEEN]));
    Bitboard pinned = 0;
    while (pinners) {
        int slider = PopFirstSquare(pinners);
        Bitboard between = rayTo[k][slider] & squareClear[slider] & board.occupied;
        // between & (between - 1) is zero only for a single man, and it pins only if it is an own
        // man; two men, or one enemy man, mean no pin.
        if (between && !(between & (between - 1)) && (between & board.occupiedBy[s]))
            pinned |= between;
    }
    return pinned;
}

// Filters the ply's list in place. A failing move is overwritten by the last entry and the list
// shortened, so order is not kept. The entry swapped in is examined next without advancing, and
// generatedCount drops with each removal.
void RemoveIllegalMoves(int ply) {
    int s = board.sideToMove, x = s ^ 1;
    int k = board.kingSquare[s];
    // Only king moves, en-passant captures, moves of pinned pieces and answers
    // to check can expose the king; every other move is known to be legal
    // without making it, and only needs the captured-piece field that making
    // it would have written.
    Bitboard mustTest = IsSquareAttacked(k, x) ? ~Bitboard(0) : PinnedToKing(s, k) | squareBit[k];
    MoveListEntry* entry = moveListStart[ply];
    while (entry < moveListStart[ply + 1]) {
        int from = MoveFrom(entry->move);
        // En-passant captures are always made and tested, whatever their origin.
        if (!Has(mustTest, from) && !(entry->move & MOVE_EN_PASSANT)) {
            // Writes the captured kind from bit 15 up, as DoMove would have.
            entry->move |= pieceOn[MoveTo(entry->move)] << 15;
            ++entry;
            continue;
        }
        DoMove(s, &entry->move);
        int to = MoveTo(entry->move);
        // After DoMove the mover stands on to. If it is the king, its new square is tested;
        // otherwise the unchanged king square k. The captured field DoMove wrote stays in the
        // entry.
        int square = pieceOn[to] == KING ? to : k;
        int attacked = IsSquareAttacked(square, x);
        // UndoMove takes the colour now to move, hence x.
        UndoMove(x, &entry->move);
        if (attacked) {
            --generatedCount;
            --moveListStart[ply + 1];
            *entry = *moveListStart[ply + 1];
        } else {
            ++entry;
        }
    }
}

int GenerateLegalMoves(int ply) {
    // Empties the ply's list before filling it, so the returned count is of legal moves only.
    moveListStart[ply + 1] = moveListStart[ply];
    GenerateAllMoves(ply);
    RemoveIllegalMoves(ply);
    return int(moveListStart[ply + 1] - moveListStart[ply]);
}

// Matches a move given from outside against the current legal moves, comparing only the bits under
// MOVE_KEY_MASK. It returns the generated word, with its flags and captured kind, or 0 when none
// matches. It uses the ply-1 list, overwriting whatever is there.
Move FindLegalMove(Move move) {
    const int count = GenerateLegalMoves(1);
    for (int i = 0; i < count; i++)
        if ((moveListStart[1][i].move & MOVE_KEY_MASK) == (move & MOVE_KEY_MASK))
            return moveListStart[1][i].move;
    return 0;
}

// Tests a move by piece rules and occupancy only; whether it leaves the own king in check is not
// tested.
bool IsMoveValid(Move move) {
    int s = board.sideToMove;
    int from = MoveFrom(move), to = MoveTo(move);
    int piece = pieceOn[from];
    // An own piece moves to a square not held by an own piece.
    if (piece == EMPTY || !Has(board.occupiedBy[s], from) || Has(board.occupiedBy[s], to))
        return false;
    // Flags must fit the piece.
    if ((move & (MOVE_PROMOTION_MASK | MOVE_EN_PASSANT)) && piece != PAWN) return false;
    // Promotion and en-passant flags need a pawn, en passant also the current en-passant square,
    // and castling a king.
    if ((move & MOVE_EN_PASSANT) && to != board.epSquare) return false;
    if ((move & MOVE_CASTLE) && piece != KING) return false;
    switch (piece) {
        case PAWN: {
            // Captures by reach, then pushes.
            if (Has(pieceReach[pawnReachKind[s]][from], to)) {
                // A diagonal step is valid onto an enemy man, or onto the en-passant square when
                // flagged; otherwise it falls through to the push tests, which then fail.
                if (Has(board.occupiedBy[s ^ 1], to)) return true;
                if ((move & MOVE_EN_PASSANT) && to == board.epSquare) return true;
            }
            int forward = s == WHITE ? 8 : -8;
            if (to == from + forward) return pieceOn[to] == EMPTY;
            int startRank = s == WHITE ? 1 : 6;
            // A double step starts on rank index 1 for white or 6 for black, with both the square
            // passed and the target empty.
            if (to == from + 2 * forward)
                return RankOf(from) == startRank && !(rayTo[from][to] & board.occupied);
            return false;
        }
        case KING: {
            // A king step, or castling whether or not the word says so.
            if (Has(pieceReach[KING][from], to)) return true;
            // Castling here checks the right, the empty squares between king and rook, and attacks
            // on the king's square and the square it crosses.
            const Bitboard occupied = board.occupied;
            if (from == e1 && to == g1)
                return (board.castleRights & CASTLE_WK) && !Has(occupied, f1) &&
                       !Has(occupied, g1) && !IsSquareAttacked(e1, BLACK) &&
                       !IsSquareAttacked(f1, BLACK);
            if (from == e1 && to == c1)
                return (board.castleRights & CASTLE_WQ) && !Has(occupied, b1) &&
                       !Has(occupied, c1) && !Has(occupied, d1) && !IsSquareAttacked(e1, BLACK) &&
                       !IsSquareAttacked(d1, BLACK);
            if (from == e8 && to == g8)
                return (board.castleRights & CASTLE_BK) && !Has(occupied, f8) &&
                       !Has(occupied, g8) && !IsSquareAttacked(e8, WHITE) &&
                       !IsSquareAttacked(f8, WHITE);
            if (from == e8 && to == c8)
                return (board.castleRights & CASTLE_BQ) && !Has(occupied, b8) &&
                       !Has(occupied, c8) && !Has(occupied, d8) && !IsSquareAttacked(e8, WHITE) &&
                       !IsSquareAttacked(d8, WHITE);
            return false;
        }
        default:
            // Reach on the empty board, then nothing in between for sliders.
            if (!Has(pieceReach[piece][from], to)) return false;
            // For a slider the squares strictly between origin and target must be empty; the top
            // of the function already refused a target held by an own man.
            if (isSlider[piece] && (rayTo[from][to] & squareClear[to] & board.occupied))
                return false;
            return true;
    }
}

}  // namespace KESTREL_LEVEL_NAMESPACE

/*
 * Answers attack questions on the global board: who attacks a square, whether it is attacked,
 * whether a man is pinned, and how sliders reach through their own batteries. Square s is bit 63 -
 * s throughout. Slider lines come either from reach, ray and between tables tested against
 * board.occupied, or from rotated-occupancy look-ups. FindPinnedPieces reads attackMaps[v][0] to
 * tell defended targets from undefended ones, so ComputeAttackMaps must have run on the current
 * position first.
 */
#include "position/attacks.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

static inline bool Has(Bitboard b, int s) { return (b >> (63 - s)) & 1; }

// The squares of a ray strictly between a and b (b excluded).
static inline Bitboard Between(int a, int b) { return rayTo[a][b] & squareClear[b]; }

// Pawns of c that attack s stand where a pawn of the other colour on s would capture, hence the
// pawn reach of c ^ 1. A bishop, rook or queen counts only when no man stands strictly between it
// and s.
Bitboard AttackersOf(int s, int c) {
    const Bitboard* p = board.pieces[c];
    Bitboard result = (pieceReach[KNIGHT][s] & p[KNIGHT]) | (pieceReach[KING][s] & p[KING]) |
                      (pieceReach[pawnReachKind[c ^ 1]][s] & p[PAWN]);
    Bitboard candidates = (pieceReach[BISHOP][s] & (p[BISHOP] | p[QUEEN])) |
                          (pieceReach[ROOK][s] & (p[ROOK] | p[QUEEN]));
    while (candidates) {
        int from = PopFirstSquare(candidates);
        if (!(Between(s, from) & board.occupied)) result |= squareBit[from];
    }
    return result;
}

// Covers both colours at once. The attack sets from s on the current occupancy reach exactly those
// sliders that have a clear line to s.
Bitboard AttackersOfBoth(int s) {
    const Bitboard* w = board.pieces[WHITE];
    const Bitboard* b = board.pieces[BLACK];
    return (pieceReach[KNIGHT][s] & (w[KNIGHT] | b[KNIGHT])) |
           (pieceReach[KING][s] & (w[KING] | b[KING])) |
           (pieceReach[pawnReachKind[BLACK]][s] & w[PAWN]) |
           (pieceReach[pawnReachKind[WHITE]][s] & b[PAWN]) |
           (BishopAttacks(s) & (w[BISHOP] | w[QUEEN] | b[BISHOP] | b[QUEEN])) |
           (RookAttacks(s) & (w[ROOK] | w[QUEEN] | b[ROOK] | b[QUEEN]));
}

// Works like AttackersOf, but a slider also counts behind sliders of either colour moving along
// its kind of line. On diagonals it also counts behind c's own pawns that attack s.
Bitboard XrayAttackersOf(int s, int c) {
    const Bitboard* own = board.pieces[c];
    const Bitboard* other = board.pieces[c ^ 1];
    Bitboard pawns = pieceReach[pawnReachKind[c ^ 1]][s] & own[PAWN];
    Bitboard result =
        (pieceReach[KNIGHT][s] & own[KNIGHT]) | (pieceReach[KING][s] & own[KING]) | pawns;
    Bitboard diagonalSeeThrough = own[BISHOP] | own[QUEEN] | other[BISHOP] | other[QUEEN] | pawns;
    Bitboard straightSeeThrough = own[ROOK] | own[QUEEN] | other[ROOK] | other[QUEEN];
    Bitboard diagonal = pieceReach[BISHOP][s] & (own[BISHOP] | own[QUEEN]);
    while (diagonal) {
        int from = PopFirstSquare(diagonal);
        if (!(Between(s, from) & board.occupied & ~diagonalSeeThrough)) result |= squareBit[from];
    }
    Bitboard straight = pieceReach[ROOK][s] & (own[ROOK] | own[QUEEN]);
    while (straight) {
        int from = PopFirstSquare(straight);
        if (!(Between(s, from) & board.occupied & ~straightSeeThrough)) result |= squareBit[from];
    }
    return result;
}

bool IsSquareAttacked(int s, int c) {
    const Bitboard* p = board.pieces[c];
    if ((pieceReach[KNIGHT][s] & p[KNIGHT]) || (pieceReach[KING][s] & p[KING]) ||
        (pieceReach[pawnReachKind[c ^ 1]][s] & p[PAWN]))
        return true;
    // Other candidates on the same line never hide an attack: the nearer one attacks itself.
    Bitboard diagonal = pieceReach[BISHOP][s] & (p[BISHOP] | p[QUEEN]);
    if (diagonal) {
        Bitboard blockers = board.occupied & ~diagonal;
        while (diagonal) {
            int from = PopFirstSquare(diagonal);
            // rayTo[s][from] contains from itself, which is a candidate and so never counts as a
            // blocker.
            if (!(rayTo[s][from] & blockers)) return true;
        }
    }
    Bitboard straight = pieceReach[ROOK][s] & (p[ROOK] | p[QUEEN]);
    if (straight) {
        Bitboard blockers = board.occupied & ~straight;
        while (straight) {
            int from = PopFirstSquare(straight);
            if (!(rayTo[s][from] & blockers)) return true;
        }
    }
    return false;
}

// True when only empty squares lie between the man on s and c's king, and the first man beyond s
// on that line is an enemy slider of the matching kind. Directions 4 and up are checked as ranks
// and files, lower ones as diagonals.
bool IsPinned(int s, int c) {
    int k = board.kingSquare[c];
    int d = lineDirection[k][s];
    if (d == -1) return false;
    if (Between(k, s) & board.occupied) return false;
    Bitboard beyond = rays[k][d] & ~rayTo[k][s] & board.occupied;
    if (!beyond) return false;
    int first = k < s ? FirstSquare(beyond) : LastSquare(beyond);
    const Bitboard* enemy = board.pieces[c ^ 1];
    if (d >= 4) return Has(enemy[ROOK] | enemy[QUEEN], first);
    return Has(enemy[BISHOP] | enemy[QUEEN], first);
}

// x is the opponent, and only the queen FirstSquare finds is examined. True when that queen
// attacks a square beside c's king that only c's king defends, and some other man of x also bears
// on that square.
bool QueenContactThreat(int c) {
    int x = c ^ 1;
    if (!board.pieces[x][QUEEN]) return false;
    int queen = FirstSquare(board.pieces[x][QUEEN]);
    // A queen whose lines miss every square beside the king cannot reach one.
    if (!(pieceReach[QUEEN][queen] & pieceReach[KING][board.kingSquare[c]])) return false;
    Bitboard squares = QueenAttacks(queen) & pieceReach[KING][board.kingSquare[c]];
    while (squares) {
        int s = PopFirstSquare(squares);
        if (AttackersOf(s, c) == board.pieces[c][KING] &&
            XrayAttackersOf(s, x) != board.pieces[x][QUEEN])
            return true;
    }
    return false;
}

// Slider attacks that pass through the men of `transparent`: those standing on
// the piece's lines are lifted out of the rotated occupancies before the look-up,
// so each ray ends at the first man that is not see-through.
static inline Bitboard DiagonalAttacksThrough(int s, Bitboard transparent) {
    Bitboard r45 = board.occupiedR45;
    Bitboard r315 = board.occupiedR315;
    for (Bitboard t = transparent & pieceReach[BISHOP][s]; t;) {
        int q = PopFirstSquare(t);
        // XOR clears these bits because each transparent man stands on an occupied square.
        r45 ^= R45Bit(q);
        r315 ^= R315Bit(q);
    }
    return diagA1H8Attacks[s][(r45 >> shiftR45[s]) & maskR45[s]] |
           diagA8H1Attacks[s][(r315 >> shiftR315[s]) & maskR315[s]];
}

static inline Bitboard StraightAttacksThrough(int s, Bitboard transparent) {
    Bitboard r0 = board.occupied;
    Bitboard r90 = board.occupiedR90;
    for (Bitboard t = transparent & pieceReach[ROOK][s]; t;) {
        int q = PopFirstSquare(t);
        r0 ^= squareBit[q];
        r90 ^= R90Bit(q);
    }
    // Each look-up uses the 8 occupancy bits of s's rank, or from the rotated board its file, as
    // the table index.
    return rankAttacks[s][(r0 >> shiftR0[s]) & 255] | fileAttacks[s][(r90 >> shiftR90[s]) & 255];
}

// Gives the attacks of the man on s, seen through c's own sliders of the same line kind, so a rook
// reaches past c's rooks and queens. A pawn gives its capture squares, and an empty square gives
// 0.
Bitboard XrayPieceAttacks(int s, int c) {
    const Bitboard* own = board.pieces[c];
    switch (pieceOn[s]) {
        case PAWN:
            return pieceReach[pawnReachKind[c]][s];
        case KNIGHT:
        case KING:
            return pieceReach[pieceOn[s]][s];
        case BISHOP:
            return DiagonalAttacksThrough(s, own[BISHOP] | own[QUEEN]);
        case ROOK:
            return StraightAttacksThrough(s, own[ROOK] | own[QUEEN]);
        case QUEEN:
            return DiagonalAttacksThrough(s, own[BISHOP] | own[QUEEN]) |
                   StraightAttacksThrough(s, own[ROOK] | own[QUEEN]);
        default:
            return 0;
    }
}

void ComputeAttackMaps() {
    for (int c = 0; c < 2; ++c) {
        const Bitboard* p = board.pieces[c];
        Bitboard* maps = attackMaps[c];
        Bitboard b;
        maps[KNIGHT] = 0;
        for (b = p[KNIGHT]; b;) {
            int s = PopFirstSquare(b);
            // Each piece's set is kept in pieceAttacks[s] and also merged into its kind's map.
            // Pawns and the king get no pieceAttacks entry.
            maps[KNIGHT] |= pieceAttacks[s] = pieceReach[KNIGHT][s];
        }
        maps[BISHOP] = 0;
        for (b = p[BISHOP]; b;) {
            int s = PopFirstSquare(b);
            maps[BISHOP] |= pieceAttacks[s] = BishopAttacks(s);
        }
        maps[ROOK] = 0;
        for (b = p[ROOK]; b;) {
            int s = PopFirstSquare(b);
            maps[ROOK] |= pieceAttacks[s] = RookAttacks(s);
        }
        maps[QUEEN] = 0;
        for (b = p[QUEEN]; b;) {
            int s = PopFirstSquare(b);
            maps[QUEEN] |= pieceAttacks[s] = QueenAttacks(s);
        }
        maps[KING] = p[KING] ? pieceReach[KING][board.kingSquare[c]] : 0;
        // Square s is bit 63 - s: moving to s + 7 is a right shift by 7.
        Bitboard notA = ~fileMask[0], notH = ~fileMask[7];
        // White captures toward s+7 and s+9, black toward s-7 and s-9. Masking file 0 or file 7
        // before each shift keeps captures from wrapping to the far edge.
        if (c == WHITE)
            maps[PAWN] = ((p[PAWN] & notA) >> 7) | ((p[PAWN] & notH) >> 9);
        else
            maps[PAWN] = ((p[PAWN] & notH) << 7) | ((p[PAWN] & notA) << 9);
        // Slot 0 holds every square side c attacks, which FindPinnedPieces reads.
        maps[0] = maps[PAWN] | maps[KNIGHT] | maps[BISHOP] | maps[ROOK] | maps[QUEEN] | maps[KING];
    }
}

void FindPinnedPieces(Bitboard* out) {
    *out = 0;
    for (int a = 0; a < 2; ++a) {
        int v = a ^ 1;
        const Bitboard* theirs = board.pieces[v];
        Bitboard unprotected = ~attackMaps[v][0];
        // Bishops always target rooks, queens and the king, and knights and bishops only when v
        // leaves them undefended. Rooks always target queens and the king, and knights, bishops
        // and rooks when undefended. Queens always target the king, and any other non-pawn when
        // undefended.
        struct Slider {
            int kind;
            Bitboard targets;
        } sliders[3] = {
            {BISHOP, theirs[ROOK] | theirs[QUEEN] | theirs[KING] |
                         ((theirs[KNIGHT] | theirs[BISHOP]) & unprotected)},
            {ROOK, theirs[QUEEN] | theirs[KING] |
                       ((theirs[KNIGHT] | theirs[BISHOP] | theirs[ROOK]) & unprotected)},
            {QUEEN,
             theirs[KING] |
                 ((theirs[KNIGHT] | theirs[BISHOP] | theirs[ROOK] | theirs[QUEEN]) & unprotected)},
        };
        for (const Slider& slider : sliders) {
            Bitboard pieces = board.pieces[a][slider.kind];
            while (pieces) {
                int from = PopFirstSquare(pieces);
                Bitboard targets = pieceReach[slider.kind][from] & slider.targets;
                while (targets) {
                    int target = PopFirstSquare(targets);
                    Bitboard m = Between(from, target) & board.occupied;
                    // Marks a man only when exactly one man stands between slider and target and
                    // it belongs to v. For example, a rook on a1, a black knight on a4 and the
                    // black king on a8, with a2 to a7 otherwise empty, marks a4.
                    if ((m & board.occupiedBy[v]) && CountBits(m) == 1) *out |= m;
                }
            }
        }
    }
}

}  // namespace KESTREL_LEVEL_NAMESPACE

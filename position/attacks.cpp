#include "position/attacks.h"

Bitboard attackMaps[2][7];

namespace {

inline bool Has(Bitboard b, int s) { return (b >> (63 - s)) & 1; }

// The squares of a ray strictly between a and b (b excluded).
inline Bitboard Between(int a, int b) { return rayTo[a][b] & squareClear[b]; }

}  // namespace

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

int IsSquareAttacked(int s, int c) {
    const Bitboard* p = board.pieces[c];
    if ((pieceReach[KNIGHT][s] & p[KNIGHT]) || (pieceReach[KING][s] & p[KING]) ||
        (pieceReach[pawnReachKind[c ^ 1]][s] & p[PAWN]))
        return 1;
    // Other candidates on the same line never hide an attack: the nearer one attacks itself.
    Bitboard diagonal = pieceReach[BISHOP][s] & (p[BISHOP] | p[QUEEN]);
    if (diagonal) {
        Bitboard blockers = board.occupied & ~diagonal;
        while (diagonal) {
            int from = PopFirstSquare(diagonal);
            if (!(rayTo[s][from] & blockers)) return 1;
        }
    }
    Bitboard straight = pieceReach[ROOK][s] & (p[ROOK] | p[QUEEN]);
    if (straight) {
        Bitboard blockers = board.occupied & ~straight;
        while (straight) {
            int from = PopFirstSquare(straight);
            if (!(rayTo[s][from] & blockers)) return 1;
        }
    }
    return 0;
}

int IsPinned(int s, int c) {
    int k = board.kingSquare[c];
    int d = lineDirection[k][s];
    if (d == -1) return 0;
    if (Between(k, s) & board.occupied) return 0;
    Bitboard beyond = rays[k][d] & ~rayTo[k][s] & board.occupied;
    if (!beyond) return 0;
    int first = k < s ? FirstSquare(beyond) : LastSquare(beyond);
    const Bitboard* enemy = board.pieces[c ^ 1];
    if (d >= 4) return Has(enemy[ROOK] | enemy[QUEEN], first);
    return Has(enemy[BISHOP] | enemy[QUEEN], first);
}

int QueenContactThreat(int c) {
    int x = c ^ 1;
    if (!board.pieces[x][QUEEN]) return 0;
    int queen = FirstSquare(board.pieces[x][QUEEN]);
    Bitboard squares = QueenAttacks(queen) & pieceReach[KING][board.kingSquare[c]];
    while (squares) {
        int s = PopFirstSquare(squares);
        if (AttackersOf(s, c) == board.pieces[c][KING] &&
            XrayAttackersOf(s, x) != board.pieces[x][QUEEN])
            return 1;
    }
    return 0;
}

namespace {

// Directions 2, 3, 6 and 7 lead toward higher square numbers.
constexpr bool rayGoesUp[8] = {false, false, true, true, false, false, true, true};

// One slider direction, cut at the first occupied square that is not transparent.
inline Bitboard RayThrough(int s, int d, Bitboard transparent) {
    Bitboard blockers = rays[s][d] & board.occupied & ~transparent;
    if (!blockers) return rays[s][d];
    int first = rayGoesUp[d] ? FirstSquare(blockers) : LastSquare(blockers);
    return rayTo[s][first];
}

}  // namespace

Bitboard XrayPieceAttacks(int s, int c) {
    const Bitboard* own = board.pieces[c];
    Bitboard result = 0;
    switch (pieceOn[s]) {
        case PAWN:
            return pieceReach[pawnReachKind[c]][s];
        case KNIGHT:
        case KING:
            return pieceReach[pieceOn[s]][s];
        case BISHOP:
            for (int d = 0; d < 4; ++d) result |= RayThrough(s, d, own[BISHOP] | own[QUEEN]);
            return result;
        case ROOK:
            for (int d = 4; d < 8; ++d) result |= RayThrough(s, d, own[ROOK] | own[QUEEN]);
            return result;
        case QUEEN:
            for (int d = 0; d < 4; ++d) result |= RayThrough(s, d, own[BISHOP] | own[QUEEN]);
            for (int d = 4; d < 8; ++d) result |= RayThrough(s, d, own[ROOK] | own[QUEEN]);
            return result;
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
        for (b = p[KNIGHT]; b;) maps[KNIGHT] |= pieceReach[KNIGHT][PopFirstSquare(b)];
        maps[BISHOP] = 0;
        for (b = p[BISHOP]; b;) maps[BISHOP] |= BishopAttacks(PopFirstSquare(b));
        maps[ROOK] = 0;
        for (b = p[ROOK]; b;) maps[ROOK] |= RookAttacks(PopFirstSquare(b));
        maps[QUEEN] = 0;
        for (b = p[QUEEN]; b;) maps[QUEEN] |= QueenAttacks(PopFirstSquare(b));
        maps[KING] = p[KING] ? pieceReach[KING][board.kingSquare[c]] : 0;
        // Square s is bit 63 - s: moving to s + 7 is a right shift by 7.
        Bitboard notA = ~fileMask[0], notH = ~fileMask[7];
        if (c == WHITE)
            maps[PAWN] = ((p[PAWN] & notA) >> 7) | ((p[PAWN] & notH) >> 9);
        else
            maps[PAWN] = ((p[PAWN] & notH) << 7) | ((p[PAWN] & notA) << 9);
        maps[0] = maps[PAWN] | maps[KNIGHT] | maps[BISHOP] | maps[ROOK] | maps[QUEEN] | maps[KING];
    }
}

void FindPinnedPieces(Bitboard* out) {
    *out = 0;
    for (int a = 0; a < 2; ++a) {
        int v = a ^ 1;
        const Bitboard* theirs = board.pieces[v];
        Bitboard unprotected = ~attackMaps[v][0];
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
                    if ((m & board.occupiedBy[v]) && CountBits(m) == 1) *out |= m;
                }
            }
        }
    }
}

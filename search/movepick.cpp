#include "search/movepick.h"

#include <algorithm>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "position/movegen.h"
#include "search/search.h"
#include "search/search_state.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

constexpr int D5 = 35;
constexpr int E4 = 28;

// Pieces whose removal can open a line for a piece standing behind them.
constexpr bool uncoversLine[7] = {false, true, false, true, true, true, false};

// Sort bases of the general ordering (SortMoves): the hash move first, then
// captures and promotions by the material they win, then killers, then the
// other quiet moves; centralisation and history order moves within a class.
constexpr int HASH_MOVE_BASE = 0;
constexpr int CAPTURE_BASE = -30767;
constexpr int KILLER_BASE = -31767;
constexpr int QUIET_BASE = -32767;
// A pawn move to a square no enemy pawn can contest.
constexpr int PASSED_PAWN_BONUS = 50;

// Root ordering: winning captures first, then even or losing ones by their
// exchange, then quiet moves by what they risk on their square.
constexpr int ROOT_CAPTURE_BASE = -1000;
constexpr int ROOT_QUIET_BASE = -3000;

// Staged picker: a capture's exchange outweighs its victim; castling goes
// before other quiet moves.
constexpr int EXCHANGE_WEIGHT = 12;
constexpr int CASTLING_BONUS = 500;

static inline Move KeyOf(Move m) { return m & MOVE_KEY_MASK; }

static inline int ColourOn(int square) {
    return (board.occupiedBy[WHITE] & squareBit[square]) ? WHITE : BLACK;
}

// The piece on p (colour side) has just been used against `to`: a queen, or a
// rook on a rank or file, or a bishop on a diagonal standing next in line
// behind it now also bears on `to`, and joins the attackers of its colour.
static inline void AddUncoveredAttacker(int p, int to, int side, Bitboard& sideSet,
                                        Bitboard& otherSet) {
    int d = lineDirection[to][p];
    if (d < 0) return;
    Bitboard beyond = rays[p][d] & board.occupied;
    if (!beyond) return;
    int behind = p <= to ? LastSquare(beyond) : FirstSquare(beyond);
    int piece = pieceOn[behind];
    bool bears = piece == QUEEN || (piece == ROOK && d >= 4) || (piece == BISHOP && d < 4);
    if (!bears) return;
    if (ColourOn(behind) == side)
        sideSet |= squareBit[behind];
    else
        otherSet |= squareBit[behind];
}

// Removes and returns the least valuable attacker of colour side in set.
static inline int TakeLeastValuable(Bitboard& set, int side) {
    for (int piece = PAWN; piece <= KING; piece++) {
        Bitboard b = set & board.pieces[side][piece];
        if (b) {
            int square = FirstSquare(b);
            set &= squareClear[square];
            return square;
        }
    }
    return -1;  // not reached: set is non-empty and holds only side's pieces
}

static inline bool IsPassedPawnMove(int side, int to) {
    return (passedPawnMask[side][to] & board.pieces[side ^ 1][PAWN]) == 0;
}

static inline void AppendMove(int ply, Move move) {
    MoveListEntry* end = moveListStart[ply + 1];
    end->move = move;
    end->score = 0;
    moveListStart[ply + 1] = end + 1;
}

int CentreGain(Move move) {
    return manhattanDistance[MoveFrom(move)][D5] - manhattanDistance[MoveTo(move)][E4];
}

int ExchangeValue(Move move) {
    int from = MoveFrom(move);
    int to = MoveTo(move);
    int c = ColourOn(from);
    int o = c ^ 1;
    int piece = pieceOn[from];

    // At most 32 men can join in, one gain per capture plus the first.
    int gain[34];
    int value;
    if (MovePromotion(move)) {
        value = pieceValue[MovePromotion(move)];
        gain[0] = value - pieceValue[PAWN];
    } else {
        gain[0] = (move & MOVE_EN_PASSANT) ? pieceValue[PAWN] : pieceValue[pieceOn[to]];
        value = pieceValue[piece];
    }

    // The mover itself no longer attacks from its square once it has moved.
    const Bitboard all = AttackersOfBoth(to);
    Bitboard own = all & board.occupiedBy[c] & squareClear[from];
    Bitboard enemy = all & board.occupiedBy[o];
    if (uncoversLine[piece]) AddUncoveredAttacker(from, to, c, own, enemy);
    if (!enemy) return gain[0];

    int n = 1;
    for (;;) {
        if (!enemy) break;
        int square = TakeLeastValuable(enemy, o);
        int attacker = pieceOn[square];
        if (uncoversLine[attacker]) AddUncoveredAttacker(square, to, o, enemy, own);
        gain[n] = gain[n - 1] - value;
        value = pieceValue[attacker];
        n++;

        if (!own) break;
        square = TakeLeastValuable(own, c);
        attacker = pieceOn[square];
        if (uncoversLine[attacker]) AddUncoveredAttacker(square, to, c, own, enemy);
        gain[n] = gain[n - 1] + value;
        value = pieceValue[attacker];
        n++;
    }

    // Each side stops capturing when going on would leave it worse off.
    for (int i = n - 2; i >= 0; i--) {
        if (i % 2 == 0) {
            if (gain[i + 1] < gain[i]) gain[i] = gain[i + 1];
        } else {
            if (gain[i + 1] > gain[i]) gain[i] = gain[i + 1];
        }
    }
    return gain[0];
}

void SortMoves(int ply) {
    int s = board.sideToMove;
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++) {
        Move m = e->move;
        Move key = KeyOf(m);
        int from = MoveFrom(m);
        int to = MoveTo(m);
        int base;
        if (key == searchState.hashMove[ply]) {
            base = HASH_MOVE_BASE;
        } else if (pieceOn[to] == EMPTY && !MovePromotion(m)) {
            bool killer = key == searchState.killer1[ply] || key == searchState.killer2[ply] ||
                          (ply >= 3 && (key == searchState.killer1[ply - 2] ||
                                        key == searchState.killer2[ply - 2]));
            base = killer ? KILLER_BASE : QUIET_BASE;
        } else {
            base = pieceValue[pieceOn[to]] + pieceValue[MovePromotion(m)] -
                   pieceValue[pieceOn[from]] + CAPTURE_BASE;
        }
        int score = base + CentreGain(m) + searchState.historyScore[s][m & FROM_TO_MASK];
        if (pieceOn[from] == PAWN && IsPassedPawnMove(s, to)) score += PASSED_PAWN_BONUS;
        e->score = score;
    }
}

void SortRootMoves() {
    int s = board.sideToMove;
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; e++) {
        Move m = e->move;
        int to = MoveTo(m);
        int victim = pieceValue[pieceOn[to]];
        int mover = pieceValue[pieceOn[MoveFrom(m)]];
        int score;
        if (pieceOn[to] == EMPTY && !MovePromotion(m))
            score = ExchangeValue(m) + ROOT_QUIET_BASE;
        else if (victim > mover)
            score = victim + ROOT_CAPTURE_BASE - mover;
        else
            score = ExchangeValue(m) + ROOT_CAPTURE_BASE;
        score += CentreGain(m);
        if (pieceOn[MoveFrom(m)] == PAWN && IsPassedPawnMove(s, to)) score += PASSED_PAWN_BONUS;
        e->score = score;
    }
}

void OrderCaptures(int ply) {
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++) {
        int victim = pieceValue[pieceOn[MoveTo(e->move)]];
        int mover = pieceValue[pieceOn[MoveFrom(e->move)]];
        if (victim > mover) {
            e->score = victim - mover;
        } else {
            int value = ExchangeValue(e->move);
            e->score = value < 0 ? LOSING_CAPTURE : value;
        }
    }
}

void PickBest(MoveListEntry* entry, int ply) {
    // Two passes: the highest score (a running maximum the compiler can keep
    // free of branches), then the first entry holding it, which is the entry
    // a strict one-pass comparison would choose.
    MoveListEntry* end = moveListStart[ply + 1];
    int bestScore = entry->score;
    for (MoveListEntry* e = entry + 1; e < end; e++) bestScore = std::max(bestScore, e->score);
    MoveListEntry* best = entry;
    while (best->score != bestScore) best++;
    if (best != entry) {
        MoveListEntry t = *entry;
        *entry = *best;
        *best = t;
    }
}

// A remembered move (hash move or killer) is offered only when it is
// playable here; it then joins the list.
static bool Offer(Move move, int ply, MoveListEntry** out) {
    if (!IsMoveValid(move)) return false;
    AppendMove(ply, move);
    *out = moveListStart[ply + 1] - 1;
    return true;
}

bool NextMove(MoveListEntry** out, int ply) {
    int s = board.sideToMove;
    for (;;) {
        switch (searchState.movePhase[ply]) {
            case PICK_START:
                moveListStart[ply + 1] = moveListStart[ply];
                searchState.movePhase[ply] = PICK_CAPTURES;
                if (searchState.hashMove[ply] != 0 && Offer(searchState.hashMove[ply], ply, out))
                    return true;
                break;

            case PICK_CAPTURES: {
                MoveListEntry* first = moveListStart[ply + 1];
                searchState.pickCursor[ply] = first;
                searchState.movePhase[ply] = PICK_NEXT_CAPTURE;
                GenerateCaptures(ply);
                for (MoveListEntry* e = first; e < moveListStart[ply + 1]; e++)
                    e->score = EXCHANGE_WEIGHT * ExchangeValue(e->move) +
                               pieceValue[pieceOn[MoveTo(e->move)]];
                break;
            }

            case PICK_NEXT_CAPTURE:
                while (searchState.pickCursor[ply] < moveListStart[ply + 1]) {
                    MoveListEntry* e = searchState.pickCursor[ply]++;
                    PickBest(e, ply);
                    if (KeyOf(e->move) == searchState.hashMove[ply]) continue;
                    *out = e;
                    return true;
                }
                searchState.movePhase[ply] = PICK_KILLER1;
                break;

            case PICK_KILLER1:
                searchState.movePhase[ply] = PICK_KILLER2;
                if (searchState.killer1[ply] != 0 &&
                    searchState.killer1[ply] != searchState.hashMove[ply] &&
                    Offer(searchState.killer1[ply], ply, out))
                    return true;
                break;

            case PICK_KILLER2:
                searchState.movePhase[ply] = PICK_QUIET;
                if (searchState.killer2[ply] != 0 &&
                    searchState.killer2[ply] != searchState.hashMove[ply] &&
                    Offer(searchState.killer2[ply], ply, out))
                    return true;
                break;

            case PICK_QUIET: {
                MoveListEntry* first = moveListStart[ply + 1];
                searchState.pickCursor[ply] = first;
                searchState.movePhase[ply] = PICK_NEXT_QUIET;
                GenerateQuietMoves(ply);
                for (MoveListEntry* e = first; e < moveListStart[ply + 1]; e++) {
                    e->score =
                        searchState.historyScore[s][e->move & FROM_TO_MASK] + CentreGain(e->move);
                    if (e->move & MOVE_CASTLE) e->score += CASTLING_BONUS;
                }
                break;
            }

            case PICK_NEXT_QUIET:
                while (searchState.pickCursor[ply] < moveListStart[ply + 1]) {
                    MoveListEntry* e = searchState.pickCursor[ply]++;
                    PickBest(e, ply);
                    Move key = KeyOf(e->move);
                    if (key == searchState.hashMove[ply] || key == searchState.killer1[ply] ||
                        key == searchState.killer2[ply])
                        continue;
                    *out = e;
                    return true;
                }
                return false;

            default:
                return false;
        }
    }
}

bool NextEvasion(MoveListEntry** out, int ply) {
    if (searchState.movePhase[ply] == PICK_START) {
        searchState.pickCursor[ply] = moveListStart[ply];
        searchState.movePhase[ply] = PICK_NEXT_QUIET;
    }
    if (searchState.movePhase[ply] == PICK_NEXT_QUIET &&
        searchState.pickCursor[ply] < moveListStart[ply + 1]) {
        MoveListEntry* e = searchState.pickCursor[ply]++;
        PickBest(e, ply);
        *out = e;
        return true;
    }
    return false;
}

}  // namespace KESTREL_LEVEL_NAMESPACE

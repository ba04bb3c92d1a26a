#include "search/search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/driver.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "search/hashtable.h"
#include "search/movepick.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/timecontrol.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// A helper reports its node count this often.
constexpr uint32_t HELPER_PUBLISH_NODES = 1024;

// Nodes between two looks at the clock.
constexpr uint32_t CLOCK_CHECK_NODES = 1024;
// Past the normal time, a root move scoring this much below the last
// iteration still earns time to find a better one.
constexpr int FAIL_LOW_MARGIN = 25;

static inline int MaterialBalance(int side) {
    return board.material[side] - board.material[side ^ 1];
}

static inline int ListLength(int ply) { return int(moveListStart[ply + 1] - moveListStart[ply]); }

// A node that could not make a move, generate a list or index its per-ply
// state without passing a fixed limit is scored where it stands.
static inline bool NoRoomBelow(int ply) {
    return ply >= MAX_PLY || historyTop + 1 >= HISTORY_SIZE ||
           moveListStart[ply] > moveStack + (MOVE_STACK_SIZE - MOVE_LIST_RESERVE);
}

// ExchangeValue(entry's move) < delta, for a quiescence list scored by
// OrderCaptures, without recomputing what the score already tells: an entry
// whose victim is worth no more than the mover carries its exchange value,
// and a plain capture of a bigger piece never loses material.
static inline bool ExchangeBelow(const MoveListEntry* e, int delta) {
    Move m = e->move;
    if (pieceValue[pieceOn[MoveTo(m)]] <= pieceValue[pieceOn[MoveFrom(m)]]) return e->score < delta;
    if (delta <= 0 && !MovePromotion(m)) return false;
    return ExchangeValue(m) < delta;
}

// After s has made move m: is s's king left attacked? Only a side that was in
// check, a king move (castling too), an en-passant capture or a man leaving a
// line through its own king can change what bears on that king; every other
// move is answered without the attack test.
static inline bool LeftInCheck(int s, Move m, bool wasInCheck) {
    const int k = board.kingSquare[s];
    if (!wasInCheck && MoveTo(m) != k && !(m & MOVE_EN_PASSANT) &&
        lineDirection[k][MoveFrom(m)] < 0)
        return false;
    return InCheck(s) != 0;
}

static inline bool StopRequested() { return TestEngineFlag(STOP_SEARCH) || HelperMustStop(); }

bool SearchStopped() { return StopRequested(); }

// Rewards grow with every cut-off of a long search; once one passes this
// bound every score is halved, which keeps their order and keeps the sums in
// the move picker far from overflowing.
constexpr int32_t HISTORY_SCORE_LIMIT = 1 << 28;

static inline void RewardHistory(int side, Move move, int depth) {
    int32_t& score = searchState.historyScore[side][move & FROM_TO_MASK];
    score += depth * depth;
    if (score > HISTORY_SCORE_LIMIT)
        for (auto& colour : searchState.historyScore)
            for (int32_t& entry : colour) entry /= 2;
}

// A stopped search hands the root's own score back up, so the aborted
// subtree cannot change the root's choice.
static inline int AbortScore(int ply) {
    return (ply & 1) ? searchState.rootBestScore : -searchState.rootBestScore;
}

void ClearSearchStatistics() {
    searchState.nodeCount = 0;
    searchState.quiesceNodeCount = 0;
    searchState.repetitionsFound = 0;
    searchState.nullCutoffs = 0;
    searchState.futilityPrunes = 0;
    searchState.checkExtensions = 0;
    searchState.recaptureExtensions = 0;
    searchState.pawnExtensions = 0;
    searchState.oneReplyExtensions = 0;
    searchState.horizonExtensions = 0;
    searchState.mateThreatExtensions = 0;
    searchState.kingThreatExtensions = 0;
    searchState.selectiveDepth = 0;
    searchState.rootMoveIndex = 0;
    searchState.lastInputCheck = 0;
}

void TimeCheck() {
    uint32_t nodes = searchState.nodeCount + searchState.quiesceNodeCount;
    // A helper only lets the others see how far it has come, and stops them
    // all once the node budget is spent.
    if (searchState.searchThreadIndex != 0) {
        if (nodes - searchState.lastInputCheck >= HELPER_PUBLISH_NODES) {
            searchState.lastInputCheck = nodes;
            PublishHelperNodes(nodes);
            if (searchRequest.nodes != 0 && PublishedNodes() >= searchRequest.nodes)
                helpersStop = true;
        }
        return;
    }
    // The host's input is looked at under a fixed depth too, so that a move-now
    // request or a stop is answered within milliseconds, not at the end of an
    // iteration.
    if (nodes - searchState.lastInputCheck >= INPUT_CHECK_NODES) {
        searchState.lastInputCheck = nodes;
        if (EnginePollHook() || HelperCompletedTheLastDepth()) SetEngineFlag(STOP_SEARCH);
    }
    if (searchState.iterationDepth < 2) return;
    if (searchRequest.nodes != 0) {
        PublishMainNodes(nodes);
        if (nodes + HelperNodes() >= searchRequest.nodes) SetEngineFlag(STOP_SEARCH);
    }
    if (searchRequest.depth != 0 || searchState.nodeCount % CLOCK_CHECK_NODES != 0) return;
    elapsedTime = ElapsedSeconds(searchStartTime);
    if (elapsedTime >= searchRequest.normalSeconds) {
        // Past the normal time: go on only while the root move being searched
        // has dropped well below the last iteration, and never past the hard limit.
        if (searchState.rootBestScore == NO_ROOT_SCORE ||
            searchState.lastRootScore > searchState.previousScore - FAIL_LOW_MARGIN ||
            TestEngineFlag(SOLVE) || elapsedTime >= searchRequest.hardSeconds)
            SetEngineFlag(STOP_SEARCH);
    } else if (elapsedTime >= searchRequest.hardSeconds) {
        SetEngineFlag(STOP_SEARCH);
    }
}

// The null move is tried only when the side to move's material lies less
// than this below beta, or above it.
constexpr int NULL_MOVE_MATERIAL_MARGIN = 100;
// Below this much piece material zugzwang is too likely for the null move.
constexpr int NULL_MOVE_MIN_PIECE_MATERIAL = 350;
// The null move's search is this many plies shorter than a real move's.
constexpr int NULL_MOVE_DEPTH_CUT = 3;
// From this depth on, a null move answered by mate extends the node.
constexpr int MATE_THREAT_MIN_DEPTH = 4;
// A pass answered by this score or less is a mate threat.
constexpr int MATE_THREAT_SCORE = 1 - MATE_BOUND;

// Futility: how far material plus the largest positional score met so far
// may lie below alpha before the quiet moves of a node are not worth a look.
constexpr int RAZOR_MARGIN = 1100;             // depth 3: searched as depth 2
constexpr int EXTENDED_FUTILITY_MARGIN = 550;  // depth 2
constexpr int FUTILITY_MARGIN = 300;           // depth 1
constexpr int RAZOR_DEPTH = 3;
constexpr int PRE_FRONTIER_DEPTH = 2;
constexpr int FRONTIER_DEPTH = 1;

// Quiescence: a capture that cannot bring the score this near alpha is skipped.
constexpr int DELTA_MARGIN = 150;

namespace {

// What one AlphaBeta node works with while it runs.
struct Node {
    int ply;
    int depth;
    int alpha;
    int beta;
    NodeKind kind;
    int side;
    bool extended;     // an extension has added to depth
    bool nullAllowed;  // nothing speaks against trying the null move
    Move last;         // the move that led here (0 at the start of the game)
};

// Moves after the first may be skipped as futile when they cannot bring
// material back to alpha.
struct Futility {
    bool active;
    int margin;
};

}  // namespace

// The kind expected of a node's first child: a principal-variation node's
// first child is one too; below that cut and all nodes alternate.
static constexpr NodeKind FirstChildKind(NodeKind kind) {
    return kind == PV_NODE ? PV_NODE : (kind == CUT_NODE ? ALL_NODE : CUT_NODE);
}

// The kind of the null-window search of a later child: off the principal
// variation it is expected to cut.
static constexpr NodeKind LaterChildKind(NodeKind kind) {
    return kind == PV_NODE ? CUT_NODE : FirstChildKind(kind);
}

static inline void Extend(Node& n, uint32_t& counter) {
    counter++;
    n.depth++;
    n.extended = true;
}

// A pawn of side that has just reached its sixth or seventh rank.
static inline bool PawnNearPromotion(int side, int square) {
    if (pieceOn[square] != PAWN) return false;
    const int rank = RankOf(square);
    return side == WHITE ? (rank == 5 || rank == 6) : (rank == 2 || rank == 1);
}

// In check the evasions are generated at once: one alone is forced and
// extends the node. False when there is none: the side to move is mated.
static bool GenerateEvasions(Node& n) {
    moveListStart[n.ply + 1] = moveListStart[n.ply];
    searchState.inCheck[n.ply] = int16_t(InCheck(n.side));
    if (!searchState.inCheck[n.ply]) return true;
    GenerateCheckEvasions(n.ply);
    const int replies = ListLength(n.ply);
    if (replies == 0) return false;
    if (replies == 1) Extend(n, searchState.oneReplyExtensions);
    return true;
}

// Extensions: the first that applies, then the horizon extension for a
// check answered by a piece left undefended.
static void ExtendNode(Node& n) {
    const int ply = n.ply;
    const int s = n.side;
    const int x = s ^ 1;
    const int lastTo = MoveTo(n.last);
    const int prevTo = historyTop > 0 ? MoveTo(gameHistory[historyTop - 1].move) : 0;
    // The child reads the threat against its own side; the threat against s is
    // only read below, so it is worked out only when that test is reached.
    searchState.queenThreat[x][ply] = int16_t(QueenContactThreat(x));
    searchState.queenThreat[s][ply] = 0;
    auto threatAgainstMover = [&] {
        searchState.queenThreat[s][ply] = int16_t(QueenContactThreat(s));
        return searchState.queenThreat[s][ply] != 0;
    };

    // Checks and king threats extend only within twice the iteration's depth.
    const bool nearRoot = ply <= 2 * searchState.iterationDepth;
    if (searchState.inCheck[ply] && nearRoot) {
        Extend(n, searchState.checkExtensions);
    } else if (searchState.queenThreat[s][ply - 1] == 0 && nearRoot && threatAgainstMover()) {
        Extend(n, searchState.kingThreatExtensions);
        n.nullAllowed = false;
    } else if (MovePromotion(n.last)) {
        Extend(n, searchState.pawnExtensions);
    } else if ((n.last & MOVE_CAPTURED_MASK) &&
               MaterialBalance(computerSide) == searchState.rootMaterialBalance) {
        Extend(n, searchState.recaptureExtensions);
    } else if (n.depth <= 1 && PawnNearPromotion(x, lastTo)) {
        Extend(n, searchState.pawnExtensions);
    }

    if (ply > 2 && searchState.inCheck[ply - 1] && pieceOn[lastTo] != KING && lastTo != prevTo &&
        !IsSquareAttacked(lastTo, x))
        Extend(n, searchState.horizonExtensions);
}

// Narrows the window by what the transposition table holds. True and *score
// when the stored result settles the node.
static bool ProbeTable(Node& n, int* score) {
    searchState.hashMove[n.ply] = 0;
    if (!TestEngineFlag(USE_HASH)) return false;
    int stored;
    Move move;
    const int code = ProbeTransposition(n.side, n.depth, n.ply, &stored, &move);
    if (code == TT_MISS) return false;
    searchState.hashMove[n.ply] = move & MOVE_KEY_MASK;
    switch (code) {
        case TT_EXACT:
            *score = stored;
            return true;
        case TT_LOWER:
            n.alpha = stored;
            break;
        case TT_UPPER:
            n.nullAllowed = false;
            if (stored < n.beta) n.beta = stored;
            break;
        case TT_QUIESCENCE:
            searchState.hashMove[n.ply] = 0;
            break;
        default:
            break;
    }
    *score = stored;
    return n.alpha >= n.beta;
}

static bool NullMoveWorthTrying(const Node& n) {
    return TestEngineFlag(USE_NULL) && n.last != MOVE_NULL && n.kind != PV_NODE && n.depth > 1 &&
           !searchState.inCheck[n.ply] &&
           n.beta < MaterialBalance(n.side) + NULL_MOVE_MATERIAL_MARGIN && n.nullAllowed &&
           n.beta > MatedIn(n.ply + 2) &&
           board.pieceMaterial[n.side] > NULL_MOVE_MIN_PIECE_MATERIAL;
}

// Passes the move: if the opponent still cannot reach beta, neither could a
// real move. True and *score on such a cut-off; a pass that loses at once
// although we are ahead is a mate threat and extends the node.
static bool NullMoveCutoff(Node& n, int* score) {
    if (!NullMoveWorthTrying(n)) return false;
    DoNullMove(n.side);
    const int v =
        -AlphaBeta(n.ply + 1, n.depth - NULL_MOVE_DEPTH_CUT, -n.beta, -n.beta + 1, n.kind);
    UndoNullMove(n.side ^ 1);
    if (v >= n.beta) {
        searchState.nullCutoffs++;
        *score = v;
        return true;
    }
    if (n.depth >= MATE_THREAT_MIN_DEPTH && v <= MATE_THREAT_SCORE &&
        MaterialBalance(n.side) > n.beta)
        Extend(n, searchState.mateThreatExtensions);
    return false;
}

// Near the leaves of a node off the principal variation, quiet moves that
// leave material far below alpha are skipped; far enough below, depth 3 is
// searched as depth 2 first.
static Futility SetUpFutility(Node& n) {
    const int material = MaterialBalance(n.side);
    const int positional = searchState.maxPositionalScore[n.side];
    const bool prunable = !n.extended && n.kind != PV_NODE;
    if (prunable && n.depth == RAZOR_DEPTH &&
        n.alpha >= material + std::max(positional, RAZOR_MARGIN))
        n.depth = PRE_FRONTIER_DEPTH;
    if (prunable && n.depth == PRE_FRONTIER_DEPTH) {
        const int margin = std::max(positional, EXTENDED_FUTILITY_MARGIN);
        return {n.alpha >= material + margin, margin};
    }
    const int margin = std::max(positional, FUTILITY_MARGIN);
    return {n.depth == FRONTIER_DEPTH && n.kind != PV_NODE && n.alpha >= material + margin, margin};
}

static inline bool NextCandidate(const Node& n, MoveListEntry** e) {
    return searchState.inCheck[n.ply] ? NextEvasion(e, n.ply) : NextMove(e, n.ply);
}

// Is the move just made futile: material after it still short of bound by
// the margin (before the first search, strictly short), and no check or
// queen threat given?
static bool IsFutile(const Node& n, const Futility& futility, int bound, bool searchedOne) {
    if (!futility.active) return false;
    const int x = n.side ^ 1;
    const int shortfall = bound - (MaterialBalance(n.side) + futility.margin);
    if (searchedOne ? shortfall < 0 : shortfall <= 0) return false;
    return !InCheck(x) && !QueenContactThreat(x);
}

// Makes the next legal move that is not futile; sets *legalSeen when a legal
// move turns up. A futile move pruned before any move was searched still
// counts as a node.
static bool MakeNextMove(const Node& n, const Futility& futility, int bound, bool searchedOne,
                         MoveListEntry** e, bool* legalSeen) {
    const int s = n.side;
    const int x = s ^ 1;
    while (NextCandidate(n, e)) {
        Move& move = (*e)->move;
        DoMove(s, &move);
        searchState.nodeCount++;
        if (LeftInCheck(s, move, searchState.inCheck[n.ply] != 0)) {
            UndoMove(x, &move);
            continue;
        }
        *legalSeen = true;
        if (IsFutile(n, futility, bound, searchedOne)) {
            UndoMove(x, &move);
            if (searchedOne) {
                searchState.nodeCount--;
                searchState.futilityPrunes++;
            }
            continue;
        }
        return true;
    }
    return false;
}

// A later move: a null window around a first, then the full window when it
// may be better. In a principal-variation node a child refuted only by a
// null move is looked at again with the window open upward.
static int SearchLaterMove(const Node& n, int a, int best) {
    const int depth = n.depth - 1;
    const int ply = n.ply + 1;
    const NodeKind kind = LaterChildKind(n.kind);
    searchState.nodeCount++;
    int v = -AlphaBeta(ply, depth, -a - 1, -a, kind);
    if (v <= best) return v;
    const NodeKind again = n.kind == PV_NODE ? PV_NODE : kind;
    if (a < v && v < n.beta) v = -AlphaBeta(ply, depth, -n.beta, -v, again);
    if (n.kind == PV_NODE && v <= a && historyTop + 1 < HISTORY_SIZE &&
        gameHistory[historyTop + 1].move == MOVE_NULL)
        v = -AlphaBeta(ply, depth, -a, INFINITE_SCORE, again);
    return v;
}

// Remembers the result; the move that raised alpha earns history and, when
// quiet, a killer slot.
static void RememberResult(const Node& n, int best, Move bestMove) {
    if (TestEngineFlag(USE_HASH) && !StopRequested())
        StoreTransposition(n.side, n.depth, n.ply, n.alpha, n.beta, best, bestMove);
    if (best <= n.alpha) return;
    RewardHistory(n.side, bestMove, n.depth);
    if (bestMove & MOVE_CAPTURE_OR_PROMOTION) return;
    const Move key = bestMove & MOVE_KEY_MASK;
    if (searchState.killer1[n.ply] == 0)
        searchState.killer1[n.ply] = key;
    else if (searchState.killer1[n.ply] != key)
        searchState.killer2[n.ply] = key;
}

// The moves of a node: the first with the full window, the others through
// SearchLaterMove, until one reaches beta.
static int SearchMoves(Node& n) {
    const int x = n.side ^ 1;
    if (searchState.inCheck[n.ply] && ListLength(n.ply) > 1) SortMoves(n.ply);
    searchState.movePhase[n.ply] = PICK_START;
    const Futility futility = SetUpFutility(n);

    MoveListEntry* e;
    bool legalSeen = false;
    if (!MakeNextMove(n, futility, n.alpha, false, &e, &legalSeen))
        return legalSeen ? EvaluatePosition(n.alpha, n.beta) : DRAW_SCORE;
    int v = -AlphaBeta(n.ply + 1, n.depth - 1, -n.beta, -n.alpha, FirstChildKind(n.kind));

    int best = -INFINITE_SCORE;
    Move bestMove = 0;
    int a = n.alpha;
    for (;;) {
        UndoMove(x, &e->move);
        if (v > best) {
            best = v;
            bestMove = e->move;
            if (v >= n.beta) break;
        }
        if (StopRequested()) return AbortScore(n.ply);
        TimeCheck();
        if (best == MateIn(n.ply + 1)) break;  // mate with this move: nothing is better
        if (!MakeNextMove(n, futility, a, true, &e, &legalSeen)) break;
        if (best > a) a = best;
        v = SearchLaterMove(n, a, best);
    }
    RememberResult(n, best, bestMove);
    return best;
}

int AlphaBeta(int ply, int depth, int alpha, int beta, NodeKind kind) {
    const int s = board.sideToMove;
    if (ply > searchState.selectiveDepth) searchState.selectiveDepth = ply;

    // Draws by rule, or one earlier occurrence of this position.
    if (ScoredAsDraw()) return DRAW_SCORE;
    if (historyTop >= lastIrreversible + 3 && RepetitionCount() != 0) {
        searchState.repetitionsFound++;
        return DRAW_SCORE;
    }
    if (NoRoomBelow(ply)) return EvaluatePosition(alpha, beta);

    Node n{.ply = ply,
           .depth = depth,
           .alpha = alpha,
           .beta = beta,
           .kind = kind,
           .side = s,
           .extended = false,
           .nullAllowed = true,
           .last = historyTop >= 0 ? gameHistory[historyTop].move : Move(0)};
    if (!GenerateEvasions(n)) return MatedIn(ply);

    // The root already has a mate no line through here can beat.
    if (searchState.rootBestScore > MateIn(ply + 3)) return MaterialBalance(s);

    ExtendNode(n);
    if (n.depth <= 0) return QuiescenceSearch(ply, alpha, beta);

    int settled;
    if (ProbeTable(n, &settled)) return settled;
    // A long run of checks: the null move would only hide it.
    if (ply > 4 && searchState.inCheck[ply - 2] && searchState.inCheck[ply - 4])
        n.nullAllowed = false;
    if (NullMoveCutoff(n, &settled)) return settled;
    return SearchMoves(n);
}

int QuiescenceSearch(int ply, int alpha, int beta) {
    const int s = board.sideToMove;
    const int x = s ^ 1;
    if (ply > searchState.selectiveDepth) searchState.selectiveDepth = ply;

    if (ScoredAsDraw()) return DRAW_SCORE;
    if (NoRoomBelow(ply)) return EvaluatePosition(alpha, beta);

    // Stand pat: out of check, the side to move may decline every capture.
    searchState.inCheck[ply] = int16_t(InCheck(s));
    int best = EvaluatePosition(alpha, beta);
    if (best >= beta && !searchState.inCheck[ply]) return best;
    if (ply >= searchState.captureHorizon) return best;

    // Evasions when in check, otherwise captures and promotions.
    moveListStart[ply + 1] = moveListStart[ply];
    if (searchState.inCheck[ply]) {
        GenerateCheckEvasions(ply);
        if (ListLength(ply) == 0) return MatedIn(ply);
        if (best >= beta) return best;
        SortMoves(ply);
    } else {
        GenerateCaptures(ply);
        if (ListLength(ply) == 0) return best;
        OrderCaptures(ply);
    }

    // Captures that cannot bring the score near alpha are not worth a look.
    int a = best > alpha ? best : alpha;
    const int delta = std::max(a - DELTA_MARGIN - best, 0);

    // The moves, best first.
    Move bestMove = 0;
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++) {
        PickBest(e, ply);
        if (e->score == LOSING_CAPTURE) continue;
        if (!searchState.inCheck[ply] && ExchangeBelow(e, delta)) continue;
        DoMove(s, &e->move);
        searchState.quiesceNodeCount++;
        if (LeftInCheck(s, e->move, searchState.inCheck[ply] != 0)) {
            UndoMove(x, &e->move);
            continue;
        }
        int v = -QuiescenceSearch(ply + 1, -beta, -a);
        UndoMove(x, &e->move);
        if (v > best) {
            best = v;
            bestMove = e->move;
            if (v >= beta) break;
            if (v > a) a = v;
        }
    }

    // Only a node that found a move is worth remembering.
    if (bestMove && TestEngineFlag(USE_HASH))
        StoreTransposition(s, 0, ply, alpha, beta, best, bestMove);
    return best;
}

// The progress line: iteration, place of the root move and the move itself.
static void ShowRootMove(const MoveListEntry* e, int index, int rootMoves) {
    if (searchState.searchThreadIndex != 0 || TestEngineFlag(XBOARD) || !TestEngineFlag(POST))
        return;
    if (searchState.nodeCount < SOLVE_PROGRESS_NODES && TestEngineFlag(SOLVE)) return;
    std::printf("\r%2d.         %2d/%2d%10s    ", searchState.iterationDepth, index + 1, rootMoves,
                MoveToSan(e->move, 1));
    std::fflush(stdout);
}

int SearchRootMoves(int depth, int alpha, int beta) {
    const int s = board.sideToMove;
    const int x = s ^ 1;
    const int alphaIn = alpha;

    // The root's own threats and check; a check extends the whole iteration.
    searchState.queenThreat[WHITE][1] = int16_t(QueenContactThreat(WHITE));
    searchState.queenThreat[BLACK][1] = int16_t(QueenContactThreat(BLACK));
    searchState.inCheck[1] = int16_t(InCheck(s));
    if (searchState.inCheck[1]) {
        depth++;
        searchState.checkExtensions++;
    }

    const int rootMoves = ListLength(1);
    if (rootMoves == 0) {
        searchState.rootBestScore = -INFINITE_SCORE;
        return -INFINITE_SCORE;
    }

    // Every root move, best-ordered first: the first with the full window
    // (opened all the way down when it fails low against an open top), the
    // others with a null window and, when better, the full window again.
    int best = -INFINITE_SCORE;
    Move bestMove = 0;
    int index = 0;
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; e++, index++) {
        PickBest(e, 1);
        searchState.rootMoveIndex = index;
        ShowRootMove(e, index, rootMoves);
        DoMove(s, &e->move);
        searchState.nodeCount++;
        int v;
        int a;
        if (index == 0) {
            v = -AlphaBeta(2, depth - 1, -beta, -alpha, PV_NODE);
            if (v <= alpha && beta == INFINITE_SCORE) {
                v = -AlphaBeta(2, depth - 1, -INFINITE_SCORE, INFINITE_SCORE, PV_NODE);
                alpha = -INFINITE_SCORE;
            }
            a = alpha;
        } else {
            a = alpha > best ? alpha : best;
            v = -AlphaBeta(2, depth - 1, -a - 1, -a, CUT_NODE);
            if (v > best && a < v && v < beta) v = -AlphaBeta(2, depth - 1, -beta, -v, PV_NODE);
        }
        UndoMove(x, &e->move);
        e->score = v;
        searchState.lastRootScore = v;

        // A new best move: shown at once unless it fails high.
        if (v > best) {
            best = v;
            bestMove = e->move;
            if (v > a) {
                searchState.rootBestMove = e->move;
                if (v >= beta) break;
                searchState.rootBestScore = v;
                ShowLine(e->move, v, '&');
            }
        }
        if (StopRequested()) return searchState.rootBestScore;
        TimeCheck();
        if (best == MateIn(2)) break;  // mate with this move
    }

    // A fail low leaves the window's bottom as the first move's score.
    if (best > alphaIn)
        RewardHistory(s, bestMove, depth);
    else
        moveListStart[1]->score = alphaIn;
    searchState.rootBestScore = best;
    return best;
}

uint64_t SearchedNodes() {
    return uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount + HelperNodes();
}

void PrepareSearchState(int side) {
    ResetEvaluationState(side);
    searchState.rootMaterialBalance = int16_t(board.material[side] - board.material[side ^ 1]);
    searchState.captureHorizon = NO_CAPTURE_HORIZON;
    ClearSearchStatistics();
    searchState.hashProbes = searchState.hashHits = searchState.hashStores =
        searchState.hashOverwrites = 0;
    generatedCount = 0;
    std::memset(searchState.historyScore, 0, sizeof searchState.historyScore);
    std::memset(searchState.killer1, 0, sizeof searchState.killer1);
    std::memset(searchState.killer2, 0, sizeof searchState.killer2);
}

int SearchIteration(int depth, int lastScore, void (*showFail)(Move, int, char)) {
    // The window: around the last score, or open on the side of a mate.
    int alpha, beta;
    if (lastScore > MATE_BOUND) {
        alpha = lastScore - 1;
        beta = INFINITE_SCORE;
    } else if (lastScore < -MATE_BOUND) {
        alpha = -INFINITE_SCORE;
        beta = lastScore + 1;
    } else {
        alpha = lastScore - ASPIRATION_WINDOW;
        beta = lastScore + ASPIRATION_WINDOW;
    }
    searchState.rootBestScore = NO_ROOT_SCORE;
    int v = SearchRootMoves(depth, alpha, beta);
    // Outside the window: search again with it opened on that side.
    if (v >= beta && v < INFINITE_SCORE && !StopRequested()) {
        if (showFail) showFail(searchState.rootBestMove, v, '+');
        searchState.rootBestScore = NO_ROOT_SCORE;
        v = SearchRootMoves(depth, beta, INFINITE_SCORE);
    } else if (v <= alpha && !StopRequested()) {
        if (showFail) showFail(searchState.rootBestMove, v, '-');
        searchState.rootBestScore = NO_ROOT_SCORE;
        v = SearchRootMoves(depth, -INFINITE_SCORE, alpha);
    }
    return v;
}

}  // namespace KESTREL_LEVEL_NAMESPACE

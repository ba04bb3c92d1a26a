#include "search/search.h"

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
#include "search/timecontrol.h"

int16_t inCheck[PLY_ARRAY_SIZE];
int16_t queenThreat[2][PLY_ARRAY_SIZE];
Move hashMove[PLY_ARRAY_SIZE];
Move killer1[PLY_ARRAY_SIZE];
Move killer2[PLY_ARRAY_SIZE];
int16_t movePhase[PLY_ARRAY_SIZE];
int32_t historyScore[2][4096];

int32_t rootBestScore = NO_ROOT_SCORE;
int32_t lastRootScore = 0;
int32_t previousScore = 0;
int32_t iterationDepth = 0;
int16_t rootMaterialBalance = 0;
Move rootBestMove = 0;

uint32_t nodeCount = 0;
uint32_t quiesceNodeCount = 0;
uint32_t repetitionsFound = 0;
uint32_t nullCutoffs = 0;
uint32_t futilityPrunes = 0;
uint32_t checkExtensions = 0;
uint32_t recaptureExtensions = 0;
uint32_t pawnExtensions = 0;
uint32_t oneReplyExtensions = 0;
uint32_t horizonExtensions = 0;
uint32_t mateThreatExtensions = 0;
uint32_t kingThreatExtensions = 0;
int32_t selectiveDepth = 0;
int32_t rootMoveIndex = 0;

namespace {
// Node count at the last look at the host's input.
uint32_t lastInputCheck = 0;
}  // namespace

namespace {

inline int MaterialBalance(int side) { return board.material[side] - board.material[side ^ 1]; }

inline int ListLength(int ply) { return int(moveListStart[ply + 1] - moveListStart[ply]); }

// A node that could not make a move, generate a list or index its per-ply
// state without passing a fixed limit is scored where it stands.
inline bool NoRoomBelow(int ply) {
    return ply >= MAX_PLY || historyTop + 1 >= HISTORY_SIZE ||
           moveListStart[ply] > moveStack + (MOVE_STACK_SIZE - MOVE_LIST_RESERVE);
}

// ExchangeValue(entry's move) < delta, for a quiescence list scored by
// OrderCaptures, without recomputing what the score already tells: an entry
// whose victim is worth no more than the mover carries its exchange value,
// and a plain capture of a bigger piece never loses material.
inline bool ExchangeBelow(const MoveListEntry* e, int delta) {
    Move m = e->move;
    if (pieceValue[pieceOn[MoveTo(m)]] <= pieceValue[pieceOn[MoveFrom(m)]]) return e->score < delta;
    if (delta <= 0 && !MovePromotion(m)) return false;
    return ExchangeValue(m) < delta;
}

// After s has made move m: is s's king left attacked? Only a side that was in
// check, a king move (castling too), an en-passant capture or a man leaving a
// line through its own king can change what bears on that king; every other
// move is answered without the attack test.
inline bool LeftInCheck(int s, Move m, bool wasInCheck) {
    const int k = board.kingSquare[s];
    if (!wasInCheck && MoveTo(m) != k && !(m & MOVE_EN_PASSANT) &&
        lineDirection[k][MoveFrom(m)] < 0)
        return false;
    return InCheck(s) != 0;
}

inline bool StopRequested() { return TestEngineFlag(STOP_SEARCH); }

// Rewards grow with every cut-off of a long search; once one passes this
// bound every score is halved, which keeps their order and keeps the sums in
// the move picker far from overflowing.
constexpr int32_t HISTORY_SCORE_LIMIT = 1 << 28;

inline void RewardHistory(int side, Move move, int depth) {
    int32_t& score = historyScore[side][move & 0xFFF];
    score += depth * depth;
    if (score > HISTORY_SCORE_LIMIT)
        for (auto& colour : historyScore)
            for (int32_t& entry : colour) entry /= 2;
}

// A stopped search hands the root's own score back up, so the aborted
// subtree cannot change the root's choice.
inline int AbortScore(int ply) { return (ply & 1) ? rootBestScore : -rootBestScore; }

}  // namespace

void ClearSearchStatistics() {
    nodeCount = 0;
    quiesceNodeCount = 0;
    repetitionsFound = 0;
    nullCutoffs = 0;
    futilityPrunes = 0;
    checkExtensions = 0;
    recaptureExtensions = 0;
    pawnExtensions = 0;
    oneReplyExtensions = 0;
    horizonExtensions = 0;
    mateThreatExtensions = 0;
    kingThreatExtensions = 0;
    selectiveDepth = 0;
    rootMoveIndex = 0;
    lastInputCheck = 0;
}

void TimeCheck() {
    // The host's input is looked at under a fixed depth too, so that a move-now
    // request or a stop is answered within milliseconds, not at the end of an
    // iteration.
    uint32_t nodes = nodeCount + quiesceNodeCount;
    if (nodes - lastInputCheck >= INPUT_CHECK_NODES) {
        lastInputCheck = nodes;
        if (EnginePollHook()) SetEngineFlag(STOP_SEARCH);
    }
    if (searchDepth != 0 || nodeCount % 1024 != 0) return;
    elapsedTime = ElapsedSeconds(searchStartTime);
    if (elapsedTime >= searchTime) {
        // Past the normal time: go on only while the root move being searched
        // has dropped well below the last iteration, and never past the hard limit.
        if (rootBestScore == NO_ROOT_SCORE || lastRootScore > previousScore - 25 ||
            TestEngineFlag(SOLVE) || elapsedTime >= maxSearchTime)
            SetEngineFlag(STOP_SEARCH);
    } else if (elapsedTime >= maxSearchTime) {
        SetEngineFlag(STOP_SEARCH);
    }
}

int AlphaBeta(int ply, int depth, int alpha, int beta, int nodeKind) {
    const int s = board.sideToMove;
    const int x = s ^ 1;
    bool extended = false;
    if (ply > selectiveDepth) selectiveDepth = ply;

    // 1. Draws: by rule, or one earlier occurrence of this position.
    if (IsDrawnByRule()) return 0;
    if (historyTop >= lastIrreversible + 3 && RepetitionCount() != 0) {
        repetitionsFound++;
        return 0;
    }
    if (NoRoomBelow(ply)) return EvaluatePosition(alpha, beta);

    // 2. In check: the evasions are generated now; none is mate, one is forced.
    moveListStart[ply + 1] = moveListStart[ply];
    inCheck[ply] = int16_t(InCheck(s));
    if (inCheck[ply]) {
        GenerateCheckEvasions(ply);
        int replies = ListLength(ply);
        if (replies == 0) return ply + MATED_SCORE;
        if (replies == 1) {
            oneReplyExtensions++;
            depth++;
            extended = true;
        }
    }

    // 3. The root already has a mate no line through here can beat.
    if (ply + rootBestScore > 32766) return MaterialBalance(s);

    // 4. The moves that led here.
    Move last = historyTop >= 0 ? gameHistory[historyTop].move : 0;
    int lastTo = MoveTo(last);
    int prevTo = historyTop > 0 ? MoveTo(gameHistory[historyTop - 1].move) : 0;
    // The child reads the threat against its own side; the threat against s is
    // only read below, so it is worked out only when that test is reached.
    queenThreat[x][ply] = int16_t(QueenContactThreat(x));
    queenThreat[s][ply] = 0;
    auto threatAgainstMover = [&] {
        queenThreat[s][ply] = int16_t(QueenContactThreat(s));
        return queenThreat[s][ply] != 0;
    };

    // 5. Extensions: the first that applies.
    int nullOk = 1;
    if (inCheck[ply] && ply <= 2 * iterationDepth) {
        checkExtensions++;
        depth++;
        extended = true;
    } else if (queenThreat[s][ply - 1] == 0 && ply <= 2 * iterationDepth && threatAgainstMover()) {
        kingThreatExtensions++;
        depth++;
        extended = true;
        nullOk = 0;
    } else if (MovePromotion(last)) {
        pawnExtensions++;
        depth++;
        extended = true;
    } else if ((last & MOVE_CAPTURED_MASK) &&
               MaterialBalance(computerSide) == rootMaterialBalance) {
        recaptureExtensions++;
        depth++;
        extended = true;
    } else if (depth <= 1 && pieceOn[lastTo] == PAWN &&
               (x == WHITE ? (RankOf(lastTo) == 5 || RankOf(lastTo) == 6)
                           : (RankOf(lastTo) == 2 || RankOf(lastTo) == 1))) {
        pawnExtensions++;
        depth++;
        extended = true;
    }

    // 6. Horizon: the last move answered a check and left its piece undefended.
    if (ply > 2 && inCheck[ply - 1] && pieceOn[lastTo] != KING && lastTo != prevTo &&
        !IsSquareAttacked(lastTo, x)) {
        depth++;
        horizonExtensions++;
        extended = true;
    }

    // 7.
    if (depth <= 0) return QuiescenceSearch(ply, alpha, beta);

    // 8. Transposition table.
    hashMove[ply] = 0;
    if (TestEngineFlag(USE_HASH)) {
        int stored;
        Move move;
        int code = ProbeTransposition(s, depth, ply, &stored, &move);
        if (code != TT_MISS) {
            hashMove[ply] = move & MOVE_KEY_MASK;
            switch (code) {
                case TT_EXACT:
                    return stored;
                case TT_LOWER:
                    alpha = stored;
                    break;
                case TT_UPPER:
                    nullOk = 0;
                    if (stored < beta) beta = stored;
                    break;
                case TT_QUIESCENCE:
                    hashMove[ply] = 0;
                    break;
                default:
                    break;
            }
            if (alpha >= beta) return stored;
        }
    }

    // 9. A long run of checks: the null move would only hide it.
    if (ply > 4 && inCheck[ply - 2] && inCheck[ply - 4]) nullOk = 0;

    // 10. Null move.
    if (TestEngineFlag(USE_NULL) && last != MOVE_NULL && nodeKind != 0 && depth > 1 &&
        !inCheck[ply] && beta < MaterialBalance(s) + 100 && nullOk == 1 && beta > ply - 32767 &&
        board.pieceMaterial[s] > 350) {
        DoNullMove(s);
        int v = -AlphaBeta(ply + 1, depth - 3, -beta, -beta + 1, nodeKind);
        UndoNullMove(x);
        if (v >= beta) {
            nullCutoffs++;
            return v;
        }
        if (depth > 3 && v <= -32511 && MaterialBalance(s) > beta) {
            // Passing loses at once although we are ahead: a mate threat.
            depth++;
            mateThreatExtensions++;
            extended = true;
        }
    }

    // 11. Move source.
    const bool evading = inCheck[ply] != 0;
    if (evading && ListLength(ply) > 1) SortMoves(ply);
    movePhase[ply] = PICK_START;
    auto nextMove = [&](MoveListEntry** out) {
        return evading ? NextEvasion(out, ply) : NextMove(out, ply);
    };

    // 12. Futility setup.
    const int m = MaterialBalance(s);
    const int positional = maxPositionalScore[s];
    int margin;
    bool futile = false;
    if (!extended && nodeKind != 0 && depth == 3) {
        if (alpha >= m + (positional > 1100 ? positional : 1100)) depth = 2;
    }
    if (!extended && nodeKind != 0 && depth == 2) {
        margin = positional > 550 ? positional : 550;
        futile = alpha >= m + margin;
    } else {
        margin = positional > 300 ? positional : 300;
        futile = depth == 1 && nodeKind != 0 && alpha >= m + margin;
    }

    const int childKindStart = nodeKind == 0 ? 0 : (nodeKind == 2 ? 1 : 2);
    int childKind = childKindStart;
    int best = -32767;
    Move bestMove = 0;
    MoveListEntry* e;
    int v;

    // 13. First move, searched with the full window.
    bool legalSeen = false;
    for (;;) {
        if (!nextMove(&e)) return legalSeen ? EvaluatePosition(alpha, beta) : 0;
        DoMove(s, &e->move);
        nodeCount++;
        if (LeftInCheck(s, e->move, evading)) {
            UndoMove(x, &e->move);
            continue;
        }
        legalSeen = true;
        if (futile && alpha > MaterialBalance(s) + margin && !InCheck(x) &&
            !QueenContactThreat(x)) {
            UndoMove(x, &e->move);
            continue;
        }
        break;
    }
    v = -AlphaBeta(ply + 1, depth - 1, -beta, -alpha, childKind);

    int a = alpha;
    for (;;) {
        // 14. After each searched move.
        UndoMove(x, &e->move);
        if (v > best) {
            best = v;
            bestMove = e->move;
            if (v >= beta) break;
        }
        if (StopRequested()) return AbortScore(ply);
        TimeCheck();
        if (best + ply == 32768) break;  // a mate in one from here

        // 15. Later moves, with a null window first.
        bool searched = false;
        while (nextMove(&e)) {
            DoMove(s, &e->move);
            nodeCount++;
            if (LeftInCheck(s, e->move, evading)) {
                UndoMove(x, &e->move);
                continue;
            }
            if (futile && a >= MaterialBalance(s) + margin && !InCheck(x) &&
                !QueenContactThreat(x)) {
                UndoMove(x, &e->move);
                nodeCount--;
                futilityPrunes++;
                continue;
            }
            if (best > a) a = best;
            if (childKind == 0) childKind = 2;
            nodeCount++;
            v = -AlphaBeta(ply + 1, depth - 1, -a - 1, -a, childKind);
            if (v > best) {
                if (nodeKind == 0) childKind = 0;
                if (a < v && v < beta) v = -AlphaBeta(ply + 1, depth - 1, -beta, -v, childKind);
                // The child's refutation was only a null move: look again with
                // the window open upward.
                if (childKind == 0 && v <= a && historyTop + 1 < HISTORY_SIZE &&
                    gameHistory[historyTop + 1].move == MOVE_NULL)
                    v = -AlphaBeta(ply + 1, depth - 1, -a, 32767, childKind);
            }
            searched = true;
            break;
        }
        if (!searched) break;
    }

    // 16. Remember the result; reward the move that raised alpha.
    if (TestEngineFlag(USE_HASH) && !StopRequested())
        StoreTransposition(s, depth, ply, alpha, beta, best, bestMove);
    if (best > alpha) {
        RewardHistory(s, bestMove, depth);
        if (!(bestMove & MOVE_CAPTURE_OR_PROMOTION)) {
            Move key = bestMove & MOVE_KEY_MASK;
            if (killer1[ply] == 0)
                killer1[ply] = key;
            else if (killer1[ply] != key)
                killer2[ply] = key;
        }
    }
    return best;
}

int QuiescenceSearch(int ply, int alpha, int beta) {
    const int s = board.sideToMove;
    const int x = s ^ 1;
    if (ply > selectiveDepth) selectiveDepth = ply;

    // 1.
    if (IsDrawnByRule()) return 0;
    if (NoRoomBelow(ply)) return EvaluatePosition(alpha, beta);

    // 2. Stand pat.
    inCheck[ply] = int16_t(InCheck(s));
    int best = EvaluatePosition(alpha, beta);

    // 3.
    if (best >= beta && !inCheck[ply]) return best;

    // 4. Evasions when in check, otherwise captures and promotions.
    moveListStart[ply + 1] = moveListStart[ply];
    if (inCheck[ply]) {
        GenerateCheckEvasions(ply);
        if (ListLength(ply) == 0) return ply + MATED_SCORE;
        if (best >= beta) return best;
        SortMoves(ply);
    } else {
        GenerateCaptures(ply);
        if (ListLength(ply) == 0) return best;
        OrderCaptures(ply);
    }

    // 5. Captures that cannot bring the score near alpha are not worth a look.
    int a = best > alpha ? best : alpha;
    int delta = a - 150 - best;
    if (delta < 0) delta = 0;

    // 6.
    Move bestMove = 0;
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++) {
        PickBest(e, ply);
        if (e->score == LOSING_CAPTURE) continue;
        if (!inCheck[ply] && ExchangeBelow(e, delta)) continue;
        DoMove(s, &e->move);
        quiesceNodeCount++;
        if (LeftInCheck(s, e->move, inCheck[ply] != 0)) {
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

    // 7.
    if (bestMove && TestEngineFlag(USE_HASH))
        StoreTransposition(s, 0, ply, alpha, beta, best, bestMove);
    return best;
}

int SearchRootMoves(int depth, int alpha, int beta) {
    const int s = board.sideToMove;
    const int x = s ^ 1;
    const int alphaIn = alpha;

    // 1.
    queenThreat[WHITE][1] = int16_t(QueenContactThreat(WHITE));
    queenThreat[BLACK][1] = int16_t(QueenContactThreat(BLACK));
    inCheck[1] = int16_t(InCheck(s));
    if (inCheck[1]) {
        depth++;
        checkExtensions++;
    }

    // 2.
    const int rootMoves = ListLength(1);
    if (rootMoves == 0) {
        rootBestScore = -32767;
        return -32767;
    }

    // 3. Every root move, best-ordered first.
    int best = -32767;
    Move bestMove = 0;
    int index = 0;
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; e++, index++) {
        PickBest(e, 1);
        rootMoveIndex = index;
        // a.
        if (!TestEngineFlag(XBOARD) && TestEngineFlag(POST) &&
            (nodeCount > 499999 || !TestEngineFlag(SOLVE))) {
            std::printf("\r%2d.         %2d/%2d%10s    ", iterationDepth, index + 1, rootMoves,
                        MoveToSan(e->move, 1));
            std::fflush(stdout);
        }
        // b.
        DoMove(s, &e->move);
        nodeCount++;
        int v;
        int a;
        if (index == 0) {
            // c.
            v = -AlphaBeta(2, depth - 1, -beta, -alpha, 0);
            if (v <= alpha && beta == 32767) {
                v = -AlphaBeta(2, depth - 1, -32767, 32767, 0);
                alpha = -32767;
            }
            a = alpha;
        } else {
            // d.
            a = alpha > best ? alpha : best;
            v = -AlphaBeta(2, depth - 1, -a - 1, -a, 2);
            if (v > best && a < v && v < beta) v = -AlphaBeta(2, depth - 1, -beta, -v, 0);
        }
        // e.
        UndoMove(x, &e->move);
        e->score = v;
        lastRootScore = v;
        // f.
        if (v > best) {
            best = v;
            bestMove = e->move;
            if (v > a) {
                rootBestMove = e->move;
                if (v >= beta) break;
                rootBestScore = v;
                ShowLine(e->move, v, '&');
            }
        }
        // g.
        if (StopRequested()) return rootBestScore;
        TimeCheck();
        if (best == 32767) break;
    }

    // 5.
    if (best > alphaIn)
        RewardHistory(s, bestMove, depth);
    else
        moveListStart[1]->score = alphaIn;
    rootBestScore = best;
    return best;
}

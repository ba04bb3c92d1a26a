// The evaluation breakdown of show eval and show score.
#include <cstdio>

#include "commands/commands.h"
#include "position/attacks.h"
#include "search/score.h"
#include "search/eval.h"
#include "search/evalterms.h"
#include "search/pawnterms.h"
#include "search/search_state.h"

// The terms run in the evaluation's own order: later ones read what earlier
// ones leave behind (phase, piece sets, attack maps, pins, weak and passed
// pawns).
void ShowEvaluation() {
    int phase = GamePhaseOf(board.material[WHITE] + board.material[BLACK]);
    searchState.gamePhase = phase;
    ComputeAttackMaps();
    FindPinnedPieces(&searchState.pinnedPieces);
    CountHungPieces(WHITE);
    CountHungPieces(BLACK);
    for (int c = WHITE; c <= BLACK; ++c)
        searchState.pieceSet[c] = board.pieces[c][KNIGHT] | board.pieces[c][BISHOP] |
                                  board.pieces[c][ROOK] | board.pieces[c][QUEEN];
    int pawnTerms[2], kingTerms[2];
    pawnTerms[WHITE] = PawnTerms(WHITE);
    pawnTerms[BLACK] = PawnTerms(BLACK);
    kingTerms[WHITE] = KingTerms(WHITE);
    kingTerms[BLACK] = KingTerms(BLACK);
    for (int c = WHITE; c <= BLACK; ++c) {
        int knights = KnightTerms(c);
        int bishops = BishopTerms(c);
        int rooks = RookTerms(c);
        int queens = QueenTerms(c);
        int development = DevelopmentTerms(c);
        std::printf("%s:  Mat:%4d/%4d  P:%d  N:%d  B:%d  R:%d  Q:%d  K:%d  Dev:%d  h:%d x:%d\n",
                    c == WHITE ? "White" : "Black", board.pieceMaterial[c], board.material[c],
                    pawnTerms[c], knights, bishops, rooks, queens, kingTerms[c], development,
                    searchState.hungCount[c], captureCount[c]);
    }
    std::printf("Phase: %d\t", phase);
    int score = ScoredAsDraw() ? 0 : EvaluatePosition(-INFINITE_SCORE, INFINITE_SCORE);
    std::printf("score = %d\n", score);
    std::printf("\n");
}

/*
 * Each function scores one colour from its own side; EvaluatePosition adds it for the side to move
 * and subtracts it for the other. Development, king, trapped-bishop and seventh-rank terms form
 * the cheap stage. The hung-piece count and the knight, bishop, rook and queen terms need current
 * attack maps and pinnedPieces. Several terms read weakPawns and passedPawns left by the pawn
 * terms and gamePhase set by EvaluatePosition, so they are only right after those were set for the
 * same position.
 */
#include "search/evalterms.h"

#include <array>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "search/flags.h"
#include "search/movepick.h"
#include "search/search_state.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// How much a piece with attack set a adds: squares near either king and
// centre squares count more than the others.
[[gnu::always_inline]] static inline int Mobility(int us, Bitboard a) {
    // Example: 8 attacked squares, 3 within two of the own king, 1 within two of the enemy king
    // and 2 in c3-f6 score 4 * mobilityNearKing + 8 * mobilitySquare + 2 * mobilityCentre; a
    // square near both kings counts twice.
    return weights.mobilityNearKing * CountBits(a & withinDistance[board.kingSquare[us]][2]) +
           weights.mobilityNearKing * CountBits(a & withinDistance[board.kingSquare[us ^ 1]][2]) +
           weights.mobilitySquare * CountBits(a) +
           weights.mobilityCentre * CountBits(a & centreBlock);
}

// What a slider on q attacks looking through the see-through men of its own
// colour: its plain set (found by ComputeAttackMaps) unless one of those men
// stands in it.
static inline Bitboard SliderReach(int us, int q, Bitboard seeThrough) {
    // The x-ray set is computed only when a see-through man is actually attacked; otherwise the
    // stored set is reused.
    const Bitboard plain = pieceAttacks[q];
    return (plain & seeThrough) ? XrayPieceAttacks(q, us) : plain;
}

// An outpost no enemy pawn can ever attack; more when an own pawn holds it.
static int OutpostBonus(int us, int q, int alone, int defended) {
    if (!(outpostSquares[us] & BitAt(q))) return 0;
    // An enemy pawn on an adjacent file within the passed-pawn span of q could still come to
    // attack it, so the square earns nothing.
    if (board.pieces[us ^ 1][PAWN] & adjacentFiles[FileOf(q)] & passedPawnMask[us][q]) return 0;
    // The enemy pawn's capture pattern from q marks the squares from which an own pawn guards q.
    return (board.pieces[us][PAWN] & pieceReach[pawnReachKind[us ^ 1]][q]) ? defended : alone;
}

static int CountOf(int us, int piece, Bitboard set) {
    return CountBits(board.pieces[us][piece] & set);
}

// Square on the given rank (0..7 counted from us's side) of file f.
static constexpr int RelativeSquare(int us, int file, int rank) {
    // Example: Black, file 6, rank 1 gives (7 - 1) * 8 + 6 = 54.
    return (us == WHITE ? rank : 7 - rank) * 8 + file;
}

static constexpr Bitboard RelativeSquares(int us, std::initializer_list<int> files, int rank) {
    Bitboard set = 0;
    for (int f : files) set |= BitAt(RelativeSquare(us, f, rank));
    return set;
}

// Both colours' sets, built by the compiler: index the result with the colour.
static consteval std::array<Bitboard, 2> ForBoth(std::initializer_list<int> files, int rank) {
    return {RelativeSquares(WHITE, files, rank), RelativeSquares(BLACK, files, rank)};
}

// Moves a pawn may make before it counts against development: none on the
// wings (files a, b, g, h), one in the centre.
constexpr std::array<int, 64> pawnMovesAllowed = [] {
    std::array<int, 64> t{};
    // Indexed by the square the pawn stands on now, so only its current file decides.
    for (int sq = 0; sq < 64; ++sq) t[sq] = (sq % 8 <= 1 || sq % 8 >= 6) ? 0 : 1;
    return t;
}();

int DevelopmentTerms(int us) {
    // Undeveloped minors are charged at any time; the rest only while uncastled and historyTop is
    // at most 37.
    int s = weights.minorAtHome * (CountOf(us, KNIGHT, knightStartSquares[us]) +
                                   CountOf(us, BISHOP, bishopStartSquares[us]));
    if (board.castled[us] || historyTop > 37) return s;

    s += weights.notCastled;
    if (timesMoved[board.kingSquare[us]] > 0) s += weights.kingMoved;
    // Counted rather than branched on: whether a man has moved is anybody's guess.
    for (Bitboard set = board.pieces[us][ROOK]; set;)
        s += weights.rookMoved * (timesMoved[PopFirstSquare(set)] > 0);
    // Only the first queen found is looked at.
    if (board.pieces[us][QUEEN] && timesMoved[FirstSquare(board.pieces[us][QUEEN])] > 0)
        s += weights.queenOut;
    for (Bitboard set = board.pieces[us][KNIGHT] | board.pieces[us][BISHOP]; set;)
        s += weights.minorMovedTwice * (timesMoved[PopFirstSquare(set)] > 1);
    for (Bitboard set = board.pieces[us][PAWN]; set;) {
        const int sq = PopFirstSquare(set);
        // Example: a centre pawn moved twice, or a wing pawn moved once, is charged.
        s += weights.pawnMovedEarly * (timesMoved[sq] > pawnMovesAllowed[sq]);
    }
    return s;
}

int TrappedBishopTerms(int us) {
    if (!board.pieces[us][BISHOP]) return 0;
    const int them = us ^ 1;
    // {bishop, pawn it would take} on the queen's and the king's wing.
    static constexpr int traps[2][2][2] = {
        {{SquareAt("a7"), SquareAt("b6")}, {SquareAt("h7"), SquareAt("g6")}},
        {{SquareAt("a2"), SquareAt("b3")}, {SquareAt("h2"), SquareAt("g3")}},
    };
    int s = 0;
    // Both wings are tried; the bishop counts as trapped only when ExchangeValue scores taking
    // that pawn below zero.
    for (const auto& [bishop, pawn] : traps[us]) {
        if ((board.pieces[us][BISHOP] & BitAt(bishop)) &&
            (board.pieces[them][PAWN] & BitAt(pawn)) && ExchangeValue(MakeMove(bishop, pawn)) < 0)
            s += weights.trappedBishop;
    }
    return s;
}

int SeventhRankTerms(int us) {
    const int them = us ^ 1;
    const Bitboard heavy = board.pieces[us][ROOK] | board.pieces[us][QUEEN];
    // Two rooks or queens on the seventh count only with the enemy king on its back rank or enemy
    // pawns still on the seventh.
    if (CountBits(heavy & seventhRank[us]) < 2) return 0;
    if ((BitAt(board.kingSquare[them]) & eighthRank[us]) ||
        (board.pieces[them][PAWN] & seventhRank[us]))
        return weights.twoOnSeventh;
    return 0;
}

int CountHungPieces(int us) {
    const int them = us ^ 1;
    const Bitboard attacked = attackMaps[them][0];
    const Bitboard minors = board.pieces[us][KNIGHT] | board.pieces[us][BISHOP];
    // From the board rather than pieceSet: the "show" display counts hung
    // pieces before it sets pieceSet.
    const Bitboard pieces = minors | board.pieces[us][ROOK] | board.pieces[us][QUEEN];
    const Bitboard byMinors =
        attackMaps[them][PAWN] | attackMaps[them][KNIGHT] | attackMaps[them][BISHOP];
    // A man is hung when attacked and undefended, a minor attacked by a pawn, a rook by a pawn or
    // minor, or a queen by those or a rook; being in check adds one, and the count is kept in
    // hungCount.
    const Bitboard hung = (minors & attackMaps[them][PAWN]) |
                          (pieces & attacked & ~attackMaps[us][0]) |
                          (board.pieces[us][ROOK] & byMinors) |
                          (board.pieces[us][QUEEN] & (byMinors | attackMaps[them][ROOK]));
    int n = CountBits(hung);
    if (attacked & BitAt(board.kingSquare[us])) n++;
    searchState.hungCount[us] = n;
    return n;
}

int KnightTerms(int us) {
    const Bitboard knights = board.pieces[us][KNIGHT];
    if (!knights) return 0;
    const int them = us ^ 1;
    // Each pinned knight is charged once, besides its own terms below.
    int s = weights.pinnedKnight * CountBits(knights & searchState.pinnedPieces);
    for (Bitboard set = knights; set;) {
        const int q = PopFirstSquare(set);
        // A knight has nothing to look through.
        const Bitboard a = pieceAttacks[q];
        int t = Mobility(us, a);
        if (boardEdge & BitAt(q)) t += weights.knightOnEdge;
        t += OutpostBonus(us, q, weights.knightOutpost, weights.knightOutpostDefended);
        if (a & searchState.weakPawns[them]) t += weights.knightOnWeakPawn;
        s += t;
    }
    return s;
}

int BishopTerms(int us) {
    const Bitboard bishops = board.pieces[us][BISHOP];
    if (!bishops) return 0;
    const int them = us ^ 1;
    const Bitboard king = BitAt(board.kingSquare[us]);
    // A fianchetto bishop in front of its castled king.
    const bool kingShort = king & ForBoth({5, 6, 7}, 0)[us];
    const bool kingLong = king & ForBoth({0, 1, 2}, 0)[us];
    const int shortFianchetto = RelativeSquare(us, 6, 1);
    const int longFianchetto = RelativeSquare(us, 1, 1);

    int s = weights.pinnedBishop * CountBits(bishops & searchState.pinnedPieces);
    for (Bitboard set = bishops; set;) {
        const int q = PopFirstSquare(set);
        int t =
            Mobility(us, SliderReach(us, q, board.pieces[us][BISHOP] | board.pieces[us][QUEEN]));
        t += OutpostBonus(us, q, weights.bishopOutpost, weights.bishopOutpostDefended);
        if (kingShort && q == shortFianchetto) t += weights.fianchetto;
        if (kingLong && q == longFianchetto) t += weights.fianchetto;
        // Weak-pawn attacks use the plain set, not the x-ray one.
        if (pieceAttacks[q] & searchState.weakPawns[them]) t += weights.bishopOnWeakPawn;
        s += t;
    }
    if (CountBits(bishops) >= 2) s += weights.bishopPair;
    return s;
}

int RookTerms(int us) {
    const Bitboard rooks = board.pieces[us][ROOK];
    if (!rooks) return 0;
    const int them = us ^ 1;
    const Bitboard own = board.pieces[us][PAWN];
    const Bitboard enemy = board.pieces[them][PAWN];
    const int enemyKing = board.kingSquare[them];
    // The gamePhase formula, worked out from material here.
    const bool openFilesCount = GamePhaseOf(board.material[WHITE] + board.material[BLACK]) < 7;
    // Passers past the middle: ranks 5 to 8 for White, 1 to 4 for Black.
    const Bitboard whitePassers = searchState.passedPawns[WHITE] & BlockOf(0, 7, 4, 7);
    const Bitboard blackPassers = searchState.passedPawns[BLACK] & BlockOf(0, 7, 0, 3);
    constexpr int SOUTH = 4, NORTH = 7;

    int s = weights.pinnedRook * CountBits(rooks & searchState.pinnedPieces);
    for (Bitboard set = rooks; set;) {
        const int q = PopFirstSquare(set);
        const int f = FileOf(q);
        int t = Mobility(us, SliderReach(us, q, board.pieces[us][ROOK] | board.pieces[us][QUEEN]));

        // A file without own pawns earns the half-open bonus, the open bonus too when no enemy
        // pawn stands on it, and more on the f-file with the enemy king on files e to h.
        if (openFilesCount && !(own & fileMask[f])) {
            if (f == 5 && FileOf(enemyKing) >= 4) t += weights.rookOpenFFile;
            t += weights.rookHalfOpenFile;
            if (!(enemy & fileMask[f])) t += weights.rookOpenFile;
        }

        // Rooks belong behind passed pawns, of either colour.
        if (searchState.gamePhase > 6 && (whitePassers & fileMask[f])) {
            // Behind means exactly one white passer on the northward ray; otherwise a passer to
            // the south puts the rook in front. The black check mirrors it.
            if (CountBits(searchState.passedPawns[WHITE] & rays[q][NORTH]) == 1)
                t += weights.rookBehindPasser;
            else if (searchState.passedPawns[WHITE] & rays[q][SOUTH])
                t += weights.rookInFrontOfPasser;
        }
        if (blackPassers & fileMask[f]) {
            if (CountBits(searchState.passedPawns[BLACK] & rays[q][SOUTH]) == 1)
                t += weights.rookBehindPasser;
            else if (searchState.passedPawns[BLACK] & rays[q][NORTH])
                t += weights.rookInFrontOfPasser;
        }

        if (pieceAttacks[q] & searchState.weakPawns[them]) t += weights.rookOnWeakPawn;
        if ((seventhRank[us] & BitAt(q)) &&
            ((eighthRank[us] & BitAt(enemyKing)) || (enemy & rankMask[RankOf(q)])))
            t += weights.rookOnSeventh;
        s += t;
    }
    return s;
}

int QueenTerms(int us) {
    const Bitboard queens = board.pieces[us][QUEEN];
    // Having no queen matters only for computerSide.
    if (!queens) return us == computerSide ? weights.noQueenForEngine : 0;
    const int them = us ^ 1;
    int s = weights.pinnedQueen * CountBits(queens & searchState.pinnedPieces);
    for (Bitboard set = queens; set;) {
        const int q = PopFirstSquare(set);
        const Bitboard seeThrough =
            board.pieces[us][BISHOP] | board.pieces[us][ROOK] | board.pieces[us][QUEEN];
        int t = Mobility(us, SliderReach(us, q, seeThrough));
        // Within two king steps of the enemy king.
        if (kingDistance[q][board.kingSquare[them]] < 3) t += weights.queenNearKing;
        if (pieceAttacks[q] & searchState.weakPawns[them]) t += weights.queenOnWeakPawn;
        s += t;
    }
    return s;
}

// Late in the game the king belongs in the centre and near the pawns, above
// all in front of White's pawns.
static int EndgameKingScore(int us, int k) {
    const int them = us ^ 1;
    int t = weights.centre[k] + Mobility(us, pieceReach[KING][k]);
    for (Bitboard set = board.pieces[WHITE][PAWN]; set;) {
        const int p = PopFirstSquare(set);
        // A white pawn already on the last rank (hand-made positions only) has no
        // square in front; its own square stands in.
        const int front = p < 56 ? p + 8 : p;
        // kingNearPawn is added once per pawn however far it stands; only the distance term
        // depends on the king's square.
        t += weights.kingToWhitePawn * kingDistance[k][front] + weights.kingNearPawn;
    }
    for (Bitboard set = board.pieces[BLACK][PAWN]; set;)
        t += weights.kingToBlackPawn * kingDistance[k][PopFirstSquare(set)] + weights.kingNearPawn;
    if (pieceReach[KING][k] & searchState.weakPawns[them]) t += weights.kingOnWeakPawn;
    return t;
}

static int MiddleGameKingScore(int us, int k) {
    const int them = us ^ 1;
    const int f = FileOf(k);
    const int enemyFile = FileOf(board.kingSquare[them]);
    const Bitboard own = board.pieces[us][PAWN];
    const Bitboard enemy = board.pieces[them][PAWN];
    const Bitboard allPawns = own | enemy;
    const bool kingSide = f >= 5;   // files f-h
    const bool queenSide = f <= 3;  // files a-d

    // Own pawns the king touches on the rank in front of it; a king on the far edge rank has no
    // such rank and counts 0.
    const int frontRank = RankOf(k) + (us == WHITE ? 1 : -1);
    const int shield = (frontRank >= 0 && frontRank <= 7)
                           ? CountBits(own & pieceReach[KING][k] & rankMask[frontRank])
                           : 0;
    // Blended from the middle-game placement at phase 0 to the endgame one at 6.
    int t = (weights.centre[k] * searchState.gamePhase +
             (6 - searchState.gamePhase) * weights.kingPlacement[k]) /
                6 +
            weights.pawnShield[shield];

    // A king still unmoved on e1 (e8) is credited with the shield it would castle behind, towards
    // whichever corner rook is unmoved, the queen's side first.
    if (!board.castled[us] && k == RelativeSquare(us, 4, 0) && timesMoved[k] == 0) {
        const int queenCorner = RelativeSquare(us, 0, 0);
        const int kingCorner = RelativeSquare(us, 7, 0);
        const Bitboard rooks = board.pieces[us][ROOK];
        if ((rooks & BitAt(queenCorner)) && timesMoved[queenCorner] == 0)
            t += weights.pawnShield[CountBits(own & ForBoth({1, 2, 3}, 1)[us])];
        else if ((rooks & BitAt(kingCorner)) && timesMoved[kingCorner] == 0)
            t += weights.pawnShield[CountBits(own & ForBoth({5, 6, 7}, 1)[us])];
    }

    // Engine only: king on files f to h, no own g-pawn, and a pawn of either colour on f2 (f7).
    if (us == computerSide && kingSide && !(own & fileMask[6]) &&
        (allPawns & BitAt(RelativeSquare(us, 5, 1))))
        t += weights.engineKingNoGPawn;

    // Example: a king on g takes the h-file as neighbour, one on h takes g, one on d takes c.
    const int neighbour = (f == 0 || f == 4 || f == 5 || f == 6) ? f + 1 : f - 1;
    for (int file : {f, neighbour}) {
        if (!(own & fileMask[file])) t += weights.kingFileNoOwnPawn;
        if (!(enemy & fileMask[file])) t += weights.kingFileNoEnemyPawn;
    }

    if (board.castled[us]) {
        const Bitboard shortCover = ForBoth({5, 6, 7}, 1)[us];
        const Bitboard longCover = ForBoth({0, 1, 2}, 1)[us];
        // After castling the cover must be all three second-rank pawns of that wing.
        if (kingSide && (own & shortCover) != shortCover) t += weights.brokenCastledCover;
        if (queenSide && (own & longCover) != longCover) t += weights.brokenCastledCover;
    }

    if (us == computerSide) {
        if (f >= 4 && board.pieces[them][QUEEN] && board.pieces[them][ROOK] &&
            !(allPawns & fileMask[7]))
            t += weights.openHFile;
        const Bitboard rooks = board.pieces[us][ROOK];
        // The corner masks are indexed by the king's file counted from the nearer edge.
        if (kingSide && (rooks & (us == WHITE ? cornerMaskWhiteH : cornerMaskBlackH)[7 - f]))
            t += weights.rookShutInByKing;
        if (f <= 2 && (rooks & (us == WHITE ? cornerMaskWhiteA : cornerMaskBlackA)[f]))
            t += weights.rookShutInByKing;
    }

    // Own pawn on g3 (g6) with an enemy pawn on f4, h4, f5 or h5 (mirrored for Black) against an
    // enemy king on files a to c; the queen's side mirrors it.
    if (kingSide && enemyFile <= 2 && (own & BitAt(RelativeSquare(us, 6, 2))) &&
        (enemy & (ForBoth({5, 7}, 3)[us] | ForBoth({5, 7}, 4)[us])))
        t += weights.pawnStormOnHook;
    if (queenSide && enemyFile >= 5 && (own & BitAt(RelativeSquare(us, 1, 2))) &&
        (enemy & (ForBoth({0, 2}, 3)[us] | ForBoth({0, 2}, 4)[us])))
        t += weights.pawnStormOnHook;

    // A king on the e-file counts with the king's wing here. Example: three enemy men in the zone
    // against one defending piece cost 2 * kingZoneAttacker.
    const Bitboard zone = kingWing[queenSide ? 1 : 0] & ownHalf[us];
    const int attackers = CountBits(board.occupiedBy[them] & zone);
    if (attackers > 0) {
        const Bitboard defenders =
            board.occupiedBy[us] & ~board.pieces[us][PAWN] & ~board.pieces[us][KING] & zone;
        const int d = CountBits(defenders);
        if (d < attackers) t += weights.kingZoneAttacker * (attackers - d);
    }

    // Phase is at most 5 here; a scale of 8 leaves t unchanged.
    return weights.kingSafetyScale[searchState.gamePhase] * t / 8;
}

int KingTerms(int us) {
    const int k = board.kingSquare[us];
    int r = searchState.gamePhase > 5 ? EndgameKingScore(us, k) : MiddleGameKingScore(us, k);

    // A king on its first rank walled in by its own pawns can be mated there.
    if (searchState.gamePhase > 3 && RankOf(k) == (us == WHITE ? 0 : 7)) {
        // The other colour's seventh rank is this king's second; every square of it next to the
        // king must hold an own pawn.
        const Bitboard wall = pieceReach[KING][k] & seventhRank[us ^ 1];
        if ((board.pieces[us][PAWN] & wall) == wall) r += weights.backRankWalled;
    }
    return r;
}

}  // namespace KESTREL_LEVEL_NAMESPACE

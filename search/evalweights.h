// The evaluation's weights, every one of them in one table.
//
// eval.cpp, evalterms.cpp, pawnterms.cpp and endings.cpp take every score they
// add from `weights` below, so that tuning changes numbers here and nowhere
// else, and the tests can name a weight instead of repeating its value.
//
// Scores are in hundredths of a pawn. Each weight is added as it stands
// where its case applies: penalties are negative. A few are factors or
// divisors of another weight instead; their comments say so. Tables by square
// run from a1 (index 0) along the ranks to h8 and are seen from White's side
// unless they say otherwise.
//
// What is not here: the material values (pieceValue, position/position.h),
// which the position keeps up to date move by move; the lazy margins the
// search starts with (eval.h); and the thresholds that pick which terms apply
// (phases, move counts, distances, files), which are not scores.
#pragma once

struct EvalWeights {
    // ---- Material adjustments (eval.cpp) ----

    int hungPiece = -20;      // per piece left hanging, beyond the opponent's count
    int tradeDownLead = 200;  // material lead from which the trade terms apply
    // For the side ahead, per piece and per pawn exchanged since the search
    // began; the side behind gets the negation.
    int tradePiece = 4;
    int tradePawn = -8;
    // Divides the score with only bishops of opposite colours left late in the
    // game: the drawish ending.
    int oppositeBishopsDivisor = 2;

    // ---- Mobility, shared by the pieces and the endgame king ----

    int mobilitySquare = 4;    // per square attacked
    int mobilityCentre = 4;    // more per attacked square of the c3-f6 block
    int mobilityNearKing = 1;  // more per attacked square near either king

    // ---- Development (until castling or the opening's end) ----

    int minorAtHome = -8;      // per knight or bishop still on its starting square
    int notCastled = -8;       // not castled yet
    int kingMoved = -20;       // king moved without castling
    int rookMoved = -20;       // per rook moved before castling
    int queenOut = -40;        // queen moved before castling
    int minorMovedTwice = -7;  // per knight or bishop moved more than once
    int pawnMovedEarly = -6;   // per pawn moved more often than its file allows

    // ---- Knights ----

    int pinnedKnight = -30;          // per knight pinned
    int knightOnEdge = -13;          // knight on the board's edge
    int knightOutpost = 10;          // on an outpost no enemy pawn can attack
    int knightOutpostDefended = 20;  // ... held by an own pawn as well
    int knightOnWeakPawn = 2;        // attacking a backward or isolated pawn

    // ---- Bishops ----

    int pinnedBishop = -30;          // per bishop pinned
    int bishopOutpost = 8;           // on an outpost no enemy pawn can attack
    int bishopOutpostDefended = 16;  // ... held by an own pawn as well
    int fianchetto = 8;              // on g2 or b2 (g7, b7) in front of its king on that wing
    int bishopOnWeakPawn = 2;        // attacking a backward or isolated pawn
    int bishopPair = 18;             // two bishops or more
    // A bishop on a7 or h7 (a2, h2) shut in by an enemy pawn on b6 or g6 (b3,
    // g3) that it cannot take safely.
    int trappedBishop = -250;

    // ---- Rooks ----

    int pinnedRook = -50;           // per rook pinned
    int rookHalfOpenFile = 5;       // no own pawn on its file
    int rookOpenFile = 6;           // ... and no enemy pawn either
    int rookOpenFFile = 40;         // half-open f-file with the enemy king on files e-h
    int rookBehindPasser = 6;       // behind a passer on the far half (a white one: late only)
    int rookInFrontOfPasser = -10;  // in front of one
    int rookOnWeakPawn = 2;         // attacking a backward or isolated pawn
    int rookOnSeventh = 30;  // on the seventh with the enemy king on the eighth or pawns there
    // Two rooks or queens on the seventh with the enemy king on the eighth or
    // an enemy pawn on the seventh.
    int twoOnSeventh = 30;

    // ---- Queens ----

    int pinnedQueen = -90;       // per queen pinned
    int queenNearKing = 12;      // within two squares of the enemy king
    int queenOnWeakPawn = 2;     // attacking a backward or isolated pawn
    int noQueenForEngine = -25;  // the engine's colour has no queen

    // ---- King ----

    // How central a square is: the endgame king's placement, blended into the
    // middle-game one as material goes, and a lone king's plight.
    int centre[64] = {
        0,  6,  12, 18, 18, 12, 6,  0,   //
        6,  12, 18, 24, 24, 18, 12, 6,   //
        12, 18, 24, 32, 32, 24, 18, 12,  //
        18, 24, 32, 48, 48, 32, 24, 18,  //
        18, 24, 32, 48, 48, 32, 24, 18,  //
        12, 18, 24, 32, 32, 24, 18, 12,  //
        6,  12, 18, 24, 24, 18, 12, 6,   //
        0,  6,  12, 18, 18, 12, 6,  0,
    };
    // Middle-game king placement, for both colours alike.
    int kingPlacement[64] = {
        24, 24, 24, 16, 16, 0,  32, 32,  //
        24, 20, 16, 12, 12, 16, 20, 24,  //
        16, 12, 8,  4,  4,  8,  12, 16,  //
        12, 8,  4,  0,  0,  4,  8,  12,  //
        12, 8,  4,  0,  0,  4,  8,  12,  //
        16, 12, 8,  4,  4,  8,  12, 16,  //
        24, 20, 16, 12, 12, 16, 20, 24,  //
        24, 24, 24, 16, 16, 0,  32, 32,
    };
    // By the number of own pawns in front of the king (0..3), and for an
    // uncastled king on the wing it can still castle to.
    int pawnShield[9] = {-60, -30, 0, 5, 30, 30, 30, 30, 30};
    // Factor of the middle-game king score in eighths, by gamePhase.
    int kingSafetyScale[9] = {7, 8, 8, 7, 6, 5, 4, 2, 0};
    int kingFileNoOwnPawn = -10;   // per file at the king without an own pawn
    int kingFileNoEnemyPawn = -6;  // per file at the king without an enemy pawn
    int brokenCastledCover = -20;  // castled king with a pawn of its wing's three gone
    int rookShutInByKing = -10;    // engine's king shutting in its own rook in the corner
    int engineKingNoGPawn = -30;   // engine's king on files f-h, no own g-pawn, a pawn on f2
    int openHFile = -600;          // engine's king on files e-h, enemy queen and rook, no h-pawn
    // King on the wing facing the enemy king's, own pawn on g3 (b3) and enemy
    // pawns on the f- or h-file (a, c) ready to open it.
    int pawnStormOnHook = -13;
    int kingZoneAttacker = -50;  // per enemy man on the king's wing beyond its defenders
    int backRankWalled = -40;    // king on its first rank walled in by its own pawns
    // Endgame king: per step from the square in front of each white pawn and
    // from each black pawn, plus a constant per pawn.
    int kingToWhitePawn = -10;
    int kingToBlackPawn = -1;
    int kingNearPawn = 5;
    int kingOnWeakPawn = 4;  // endgame king next to a backward or isolated pawn

    // ---- Pawns (pawnterms.cpp) ----

    // Placement of White's pawns; Black's is the same with the ranks turned
    // round.
    int pawnSquare[64] = {
        0,  0,  0,  0,   0,   0,  0,  0,   //
        5,  5,  5,  -10, -10, 5,  5,  5,   //
        -2, -2, -2, 6,   6,   -2, -2, -2,  //
        0,  0,  0,  25,  25,  0,  0,  0,   //
        2,  2,  12, 16,  16,  12, 2,  2,   //
        4,  8,  12, 16,  16,  12, 4,  4,   //
        4,  8,  12, 16,  16,  12, 4,  4,   //
        0,  0,  0,  0,   0,   0,  0,  0,
    };
    // Passed pawn by rank counted from its own side (0..7), scaled by
    // gamePhase / passedPawnPhaseDivisor in the general evaluation.
    int passedPawn[8] = {0, 48, 48, 120, 144, 192, 240, 0};
    int passedPawnPhaseDivisor = 12;
    // Backward and doubled pawns cost more as material goes: a constant plus
    // an amount per phase.
    int backwardPawn = -8;
    int backwardPawnPerPhase = -1;
    int doubledPawn = -8;  // per file holding more than one own pawn
    int doubledPawnPerPhase = -1;
    // Per isolated pawn, by file a..h, on a file without and with an enemy
    // pawn.
    int isolatedOnOpenFile[8] = {-22, -24, -26, -28, -28, -26, -24, -22};
    int isolatedOnClosedFile[8] = {-8, -10, -12, -14, -14, -12, -10, -8};
    int overloadedPawn = -18;  // attacking an enemy pawn while guarding an own one
    // Only for the side to move at the root:
    int eightPawns = -10;     // all eight pawns still on the board
    int enemyTriangle = -10;  // enemy pawns on d4 e3 f4 (d5 e6 f5)
    int pawnRam = -10;        // per pawn inside b2-g7 blocked by an enemy pawn, if two or more

    // Pawn on f6 or c6 (f3, c3) next to the hole beside the enemy king, with
    // an own queen on the board.
    int queenSupportedPawn = 40;
    int connectedPassers = 50;    // two side by side on the sixth against a lone rook or knight
    int blockedCentrePawn = -48;  // d2 or e2 pawn with a man in front of it
    // Factor of the passed-pawn weight for a passer a bare king cannot catch.
    int unstoppablePasser = 2;
    // Kings on different wings: per pawn near the enemy king, per step inside
    // distantKingsReach.
    int distantKingsPawn = 10;
    int distantKingsReach = 5;

    // ---- Endings (endings.cpp) ----

    // King and pawn against king, when won: the passed-pawn weight times
    // pawnEndingPasser, a pawn, and pawnEndingKingRank per rank of the king.
    int pawnEndingPasser = 2;
    int pawnEndingKingRank = 4;
    // Against a bare king: a constant, then per Manhattan step between the
    // kings; the lone king's centre score counts against the winner.
    int loneKing = 150;
    int loneKingDistance = -6;
    // Bishop and knight against a bare king: as above, and the lone king is
    // driven to a corner the bishop covers, the two men brought near it.
    int bishopKnightMate = 300;
    int bishopKnightKingDistance = -6;
    int bishopKnightManDistance = -1;  // per Manhattan step from the knight and from the bishop
    int bishopKnightCentralKing = 20;  // winning king in the c3-f6 block
    // How far the lone king is from a1 and h8, the corners a dark bishop
    // mates in, counted in diagonals parallel to a8-h1; subtracted.
    int bishopKnightCorner[64] = {
        0,  10, 20, 30, 40, 50, 60, 70,  //
        10, 20, 30, 40, 50, 60, 70, 60,  //
        20, 30, 40, 50, 60, 70, 60, 50,  //
        30, 40, 50, 60, 70, 60, 50, 40,  //
        40, 50, 60, 70, 60, 50, 40, 30,  //
        50, 60, 70, 60, 50, 40, 30, 20,  //
        60, 70, 60, 50, 40, 30, 20, 10,  //
        70, 60, 50, 40, 30, 20, 10, 0,
    };
};

inline constexpr EvalWeights weights{};

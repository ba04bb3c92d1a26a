/*
 * Turns moves into SAN, coordinate text and display text, and reads move text back into an entry
 * of ply 1's legal list. Each writer fills its own static buffer, so a returned string lasts only
 * until the next call of that writer. ReadMove resets a MoveReading and calls ReadCleanedMove.
 * That function regenerates ply 1's legal moves, strips marks and blanks, and hands the text to
 * the castling check, PawnMove, PieceTakesPiece or the piece branches. Every branch ends in
 * FindMoveInList, and when several moves fit, ambiguous is set and no entry is given.
 */
#include "position/notation.h"

#include <cctype>
#include <cstring>

#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"

bool lowerCasePromotion = true;

// Eight bytes hold the longest SAN (exd8=Q+ or Qh4xe1+) with its terminator, and sixteen hold the
// longest display text.
static char sanBuffer[8];
static char coordinateBuffer[8];
static char displayBuffer[16];

// Square s is bit 63 - s, as position.h lays out the board.
static inline bool Has(Bitboard b, int s) { return (b >> (63 - s)) & 1; }
static inline bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
static inline bool IsRank(char c) { return c >= '1' && c <= '8'; }
static inline int SquareOf(char file, char rank) { return (rank - '1') * 8 + (file - 'a'); }

// Piece letters accepted at the start of a move; a lower-case b is always a file.
static int PieceOfLetter(char c) {
    switch (c) {
        case 'P':
        case 'p':
            return PAWN;
        case 'N':
        case 'n':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
        case 'r':
            return ROOK;
        case 'Q':
        case 'q':
            return QUEEN;
        case 'K':
        case 'k':
            return KING;
        default:
            return EMPTY;
    }
}

static MoveListEntry* Ambiguous(MoveReading& r) {
    r.ambiguous = true;
    return nullptr;
}

static MoveListEntry* PieceTakesPiece(MoveReading& r, size_t length) {
    const char* t = r.cleaned;
    // After cleaning, QxN reads QN, so both letters must name pieces; an optional third piece
    // letter is accepted but not used.
    int mover = PieceOfLetter(t[0]), victim = PieceOfLetter(t[1]);
    if (!mover || !victim) return nullptr;
    if (length > 3 || (length == 3 && !PieceOfLetter(t[2]))) return nullptr;
    int s = board.sideToMove;
    MoveListEntry* found = nullptr;
    int matches = 0;
    // Every pair of one of our movers and one of their victims is looked up in ply 1's list. Only
    // the first MAX_TRIED_CAPTURES pairs are recorded for the report, and two or more legal pairs
    // make the text ambiguous.
    for (Bitboard pieces = board.pieces[s][mover]; pieces;) {
        int from = PopFirstSquare(pieces);
        for (Bitboard targets = board.pieces[s ^ 1][victim]; targets;) {
            int to = PopFirstSquare(targets);
            // A blank promotion matches only moves without promotion, so a pawn capturing onto the
            // last rank never matches here.
            MoveListEntry* entry = FindMoveInList(1, from, to, ' ');
            if (r.triedCount < MAX_TRIED_CAPTURES) {
                r.tried[r.triedCount] = MakeMove(from, to);
                r.triedLegal[r.triedCount++] = entry != nullptr;
            }
            if (entry) found = entry, ++matches;
        }
    }
    if (matches > 1) return Ambiguous(r);
    return found;
}

static MoveListEntry* PawnMove(MoveReading& r, size_t length) {
    const char* t = r.cleaned;
    int s = board.sideToMove;
    // back steps from a destination toward the mover's side: one rank down for White and one rank
    // up for Black.
    int back = s == WHITE ? -8 : 8;
    // ReadCleanedMove sends here every text that starts with a file, so branch a reads coordinate
    // moves of any piece, g1f3 included.
    Bitboard pawns = board.pieces[s][PAWN];
    // a. Coordinates, e2e4 or e7e8q.
    if (length >= 4 && IsRank(t[1]) && IsFile(t[2]) && IsRank(t[3]))
        return FindMoveInList(1, SquareOf(t[0], t[1]), SquareOf(t[2], t[3]),
                              length == 5 ? t[4] : ' ');
    // b. A push, e4 or e8Q.
    if (length >= 2 && IsRank(t[1])) {
        // For White's e4, to is 28, and the pawn is sought on e3 (20) and then on e2 (12). Only
        // the one-step form reads a promotion letter, and whether the two-step move is allowed is
        // left to the legal list.
        int to = SquareOf(t[0], t[1]);
        int from = to + back;
        if (from < 0 || from > 63) return nullptr;
        if (Has(pawns, from)) return FindMoveInList(1, from, to, length > 2 ? t[2] : ' ');
        from += back;
        if (from >= 0 && from <= 63 && Has(pawns, from)) return FindMoveInList(1, from, to, ' ');
        return nullptr;
    }
    if (length < 2 || !IsFile(t[1])) return nullptr;
    // c. A capture with its destination, ed5 (from exd5).
    if (length >= 3 && IsRank(t[2])) {
        int to = SquareOf(t[1], t[2]);
        // back / 8 is the rank step. For White's ed5, to is d5 (35), fromRank is 3 and the origin
        // is e4 (28); an origin without a pawn simply finds no entry.
        int fromRank = RankOf(to) + back / 8;
        if (fromRank < 0 || fromRank > 7) return nullptr;
        return FindMoveInList(1, fromRank * 8 + (t[0] - 'a'), to, length == 4 ? t[3] : ' ');
    }
    // d. Two files only, ed: every pawn of the first file that can capture toward the second.
    int fileFrom = t[0] - 'a', fileTo = t[1] - 'a';
    // Only neighbouring files make a pawn capture, which also keeps to from wrapping across the
    // board's edge.
    if (fileTo - fileFrom != 1 && fileFrom - fileTo != 1) return nullptr;
    Bitboard targets = board.occupiedBy[s ^ 1];
    if (board.epSquare > -1) targets |= squareBit[board.epSquare];
    MoveListEntry* found = nullptr;
    int matches = 0;
    for (Bitboard b = pawns & fileMask[fileFrom]; b;) {
        int from = PopFirstSquare(b);
        int to = from - back + (fileTo - fileFrom);
        if (to < 0 || to > 63 || !Has(targets, to)) continue;
        // matches counts the pawns that see an enemy piece or the en-passant square diagonally,
        // whether or not the move turns out legal; found keeps the last lookup.
        ++matches;
        found = FindMoveInList(1, from, to, length == 3 ? t[2] : ' ');
    }
    if (matches > 1) return Ambiguous(r);
    return matches == 1 ? found : nullptr;
}

const char* MoveToSan(Move move, int ply) {
    int s = board.sideToMove;
    int from = MoveFrom(move), to = MoveTo(move);
    int piece = pieceOn[from];
    char* out = sanBuffer;
    if (move & MOVE_CASTLE) {
        // The king's destination tells the kind: g1 (6) or g8 (62) is short castling.
        const char* text = (to == 6 || to == 62) ? "O-O" : "O-O-O";
        std::strcpy(out, text);
        out += std::strlen(text);
    } else {
        // Every other piece of the same kind that can reach the destination.
        // The origin's file names the move when no rival shares it, else its
        // rank when no rival shares that, else the whole square (three or more
        // rivals, after promotions).
        bool rival = false, rivalOnFile = false, rivalOnRank = false;
        // Rivals are sought only for non-pawns with a second piece of the kind, and ply's list
        // holds only the side to move's moves.
        if (piece != PAWN && CountBits(board.pieces[s][piece]) > 1)
            for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; ++e) {
                int other = MoveFrom(e->move);
                if (other == from || MoveTo(e->move) != to || pieceOn[other] != piece) continue;
                rival = true;
                rivalOnFile |= FileOf(other) == FileOf(from);
                rivalOnRank |= RankOf(other) == RankOf(from);
            }
        if (piece == PAWN) {
            // The en-passant square counts as a capture even though the captured pawn stands
            // elsewhere.
            if (pieceOn[to] != EMPTY || to == board.epSquare) {
                *out++ = fileLetter[FileOf(from)];
                *out++ = 'x';
            }
            *out++ = squareName[to][0];
            *out++ = squareName[to][1];
            if (int p = MovePromotion(move)) {
                *out++ = '=';
                *out++ = pieceLetterUpper[p];
            }
        } else {
            *out++ = pieceLetterUpper[piece];
            // With knights on b1 and f1 both reaching d2, the move reads Nbd2. Rooks on a1 and a5
            // reaching a3 share a file, giving R1a3. Queens on h4, e4 and h1 all reaching e1 give
            // Qh4e1 for the h4 queen.
            if (rival && (!rivalOnFile || rivalOnRank)) *out++ = fileLetter[FileOf(from)];
            if (rivalOnFile) *out++ = rankDigit[RankOf(from)];
            if (pieceOn[to] != EMPTY) *out++ = 'x';
            *out++ = squareName[to][0];
            *out++ = squareName[to][1];
        }
    }
    // Check and mate marks.
    Move copy = move;
    // The move is made on a copy, so nothing DoMove writes into the move word reaches the
    // caller's. If the opponent is then in check, its evasions are generated into ply + 1's list,
    // and having none at all marks mate.
    DoMove(s, &copy);
    if (IsSquareAttacked(board.kingSquare[s ^ 1], s)) {
        moveListStart[ply + 2] = moveListStart[ply + 1];
        GenerateCheckEvasions(ply + 1);
        int produced = int(moveListStart[ply + 2] - moveListStart[ply + 1]);
        *out++ = produced == 0 ? '#' : '+';
        generatedCount -= produced;
    }
    UndoMove(s ^ 1, &copy);
    *out = 0;
    return sanBuffer;
}

const char* MoveToCoordinates(Move move) {
    char* out = coordinateBuffer;
    std::memcpy(out, squareName[MoveFrom(move)], 2);
    std::memcpy(out + 2, squareName[MoveTo(move)], 2);
    out += 4;
    // The letter's case follows lowerCasePromotion, giving e7e8q or e7e8Q.
    if (int p = MovePromotion(move))
        *out++ = lowerCasePromotion ? pieceLetterLower[p] : pieceLetterUpper[p];
    *out = 0;
    return coordinateBuffer;
}

const char* MoveToDisplayText(Move move) {
    char* out = displayBuffer;
    std::memcpy(out, squareName[MoveFrom(move)], 2);
    std::memcpy(out + 2, squareName[MoveTo(move)], 2);
    out += 4;
    // A capture of a rook on d8 that promotes to a queen reads e7d8 xR ^Q, at most eleven
    // characters.
    if (int c = MoveCaptured(move)) {
        *out++ = ' ';
        *out++ = 'x';
        *out++ = pieceLetterUpper[c];
    }
    if (int p = MovePromotion(move)) {
        *out++ = ' ';
        *out++ = '^';
        *out++ = pieceLetterUpper[p];
    }
    *out = 0;
    return displayBuffer;
}

MoveListEntry* FindMoveInList(int ply, int from, int to, char promotionChar) {
    // Because pieceLetterUpper[0] is a blank, a blank matches only moves without promotion, and a
    // lower-case q matches a queen promotion. The first fitting entry is returned.
    char wanted = char(std::toupper(static_cast<unsigned char>(promotionChar)));
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; ++e)
        if (MoveFrom(e->move) == from && MoveTo(e->move) == to &&
            pieceLetterUpper[MovePromotion(e->move)] == wanted)
            return e;
    return nullptr;
}

// The reading itself; fills r.cleaned and, for the caller's report, the
// ambiguity and the pairs tried.
static MoveListEntry* ReadCleanedMove(const char* text, MoveReading& r) {
    // The legal moves of ply 1.
    GenerateLegalMoves(1);
    // Drop capture, check and promotion marks and blanks.
    char* t = r.cleaned;
    size_t length = 0;
    // A hyphen is dropped only between a rank digit and a file letter, so the hyphens of O-O and
    // 0-0 survive for the castling checks.
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == 'x' || c == '+' || c == '=' || std::isspace(static_cast<unsigned char>(c)))
            continue;
        // Long algebraic joins its two squares with a hyphen (e2-e4, Ng1-f3).
        if (c == '-' && p > text && IsRank(p[-1]) && IsFile(p[1])) continue;
        // A text that would keep more than MAX_MOVE_TEXT characters empties cleaned and matches
        // nothing.
        if (length == MAX_MOVE_TEXT) {
            t[0] = 0;
            return nullptr;
        }
        t[length++] = c;
    }
    t[length] = 0;
    // Only a # can still end the text here, because + and = were already dropped; just one mark is
    // removed.
    if (length > 0 && (t[length - 1] == '#' || t[length - 1] == '+' || t[length - 1] == '='))
        t[--length] = 0;
    if (length == 0) return nullptr;
    // Castling is looked up as the king's move: e1 to g1 or c1, and e8 to g8 or c8.
    int s = board.sideToMove;
    // Castling.
    if (!std::strcmp(t, "O-O") || !std::strcmp(t, "o-o") || !std::strcmp(t, "0-0"))
        return s == WHITE ? FindMoveInList(1, 4, 6, ' ') : FindMoveInList(1, 60, 62, ' ');
    if (!std::strcmp(t, "O-O-O") || !std::strcmp(t, "o-o-o") || !std::strcmp(t, "0-0-0"))
        return s == WHITE ? FindMoveInList(1, 4, 2, ' ') : FindMoveInList(1, 60, 58, ' ');
    // Pawn moves and coordinates.
    if (IsFile(t[0])) return PawnMove(r, length);
    // Piece moves.
    int piece = PieceOfLetter(t[0]);
    // A lower-case b never gets here, because it is a file and went to PawnMove.
    if (!piece) return nullptr;
    if (length >= 2 && PieceOfLetter(t[1])) return PieceTakesPiece(r, length);
    Bitboard candidates = board.pieces[s][piece];
    int to = -1;
    // The forms Ng1f3, N1f3, Ngf3 and Nf3 narrow the candidates to the square, the rank, the file
    // or none, with longer forms tried first; no promotion letter is read for pieces.
    if (length >= 5 && IsFile(t[1]) && IsRank(t[2]) && IsFile(t[3]) && IsRank(t[4])) {
        // The whole origin square, as written when file and rank alone leave rivals.
        candidates &= squareBit[SquareOf(t[1], t[2])];
        to = SquareOf(t[3], t[4]);
    } else if (length >= 4 && IsRank(t[1]) && IsFile(t[2]) && IsRank(t[3])) {
        candidates &= rankMask[t[1] - '1'];
        to = SquareOf(t[2], t[3]);
    } else if (length >= 4 && IsFile(t[1]) && IsFile(t[2]) && IsRank(t[3])) {
        candidates &= fileMask[t[1] - 'a'];
        to = SquareOf(t[2], t[3]);
    } else if (length >= 3 && IsFile(t[1]) && IsRank(t[2])) {
        to = SquareOf(t[1], t[2]);
    }
    if (to < 0) return nullptr;
    MoveListEntry* found = nullptr;
    int matches = 0;
    // Each remaining piece of the kind is looked up, and two or more legal ones make the text
    // ambiguous.
    while (candidates) {
        MoveListEntry* entry = FindMoveInList(1, PopFirstSquare(candidates), to, ' ');
        if (entry) found = entry, ++matches;
    }
    if (matches > 1) return Ambiguous(r);
    return found;
}

MoveListEntry* ParseMove(const char* text) {
    // The reading lives only for this call; only its entry is returned.
    MoveReading reading;
    ReadMove(text, reading);
    return reading.entry;
}

void ReadMove(const char* text, MoveReading& reading) {
    // These fields are reset first because ReadCleanedMove can return before it writes cleaned or
    // tried.
    reading.ambiguous = false;
    reading.triedCount = 0;
    reading.cleaned[0] = 0;
    reading.entry = ReadCleanedMove(text, reading);
}

/*
 * Plays one move into the game: checks it against the legal moves, records its SAN and time,
 * charges the clock, posts the echo and returns the rules' verdict on the new position.
 */
#include "records/game.h"

#include <cstdio>
#include <cstring>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "search/timecontrol.h"

bool GameHasRoom() { return historyTop + 1 < GAME_HALF_MOVE_LIMIT; }

void RefuseMove(const char* word) {
    PostMessage(MessageKind::ILLEGAL_MOVE, word, "Illegal move %s", word);
}

PlayedMove PlayMove(Move move, double seconds, MoveAuthor author, const char* entered) {
    char coordinates[8];
    std::snprintf(coordinates, sizeof coordinates, "%s", MoveToCoordinates(move));
    const char* shown = entered ? entered : coordinates;
    // A move of 0 is refused without a lookup; otherwise the game plays the matching legal-list
    // move, not the caller's value.
    const Move legal = move ? FindLegalMove(move) : 0;
    if (!legal) {
        RefuseMove(shown);
        return {false, END_NONE};
    }
    // Legality is checked before room, so an illegal move in a full game is still reported as
    // illegal.
    if (!GameHasRoom()) {
        PostMessage(MessageKind::GAME_FULL, shown, "%s: %d half-moves, %s refused",
                    GAME_FULL_MESSAGE, GAME_HALF_MOVE_LIMIT, shown);
        return {false, END_NONE};
    }
    // The SAN text needs the position before the move.
    char san[sizeof gameHistory[0].san];
    std::snprintf(san, sizeof san, "%s", MoveToSan(legal, 1));
    Move made = legal;
    const int side = board.sideToMove;
    // DoMove receives a copy, so legal keeps its value.
    DoMove(side, &made);
    std::memcpy(gameHistory[historyTop].san, san, sizeof san);
    // The time is kept with the move and charged to the clock, so that undo
    // gives back exactly what the move took.
    gameHistory[historyTop].elapsed = float(seconds);
    if (TestEngineFlag(TIME_CONTROL)) ChargeClock(side, double(float(seconds)));
    StartTurnClock();
    if (author == MoveAuthor::PLAYER)
        PostMessage(MessageKind::MOVE_ECHO, shown, "%3d. %s", historyTop + 1, shown);
    else
        PostMessage(MessageKind::MOVE_PLAYED, coordinates, "My move is %s", coordinates);
    return {true, ChessRulesEnd()};
}

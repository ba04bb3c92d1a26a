// The game's one move operation.
//
// Every move that enters the game, whoever made it (a line of the console,
// a tap on the board, the engine's answer, a pondered reply), goes through
// PlayMove: the board, the move's SAN and time in the history, the mover's
// clock, the echo on the message line, and the rules' verdict on the
// position it leaves. The search never plays a move; its host does, here.
//
// The game history is shared with the search, which pushes its own line of
// moves above the game, so the game itself stops HISTORY_RESERVE entries
// short of the end of gameHistory.
#pragma once

#include "position/position.h"
#include "position/rules.h"

// Room kept above the game for the deepest line the search can make.
constexpr int HISTORY_RESERVE = MAX_PLY + 1;
// Half-moves a game may hold.
constexpr int GAME_HALF_MOVE_LIMIT = HISTORY_SIZE - HISTORY_RESERVE;
// The message that starts every refusal caused by a full game history.
constexpr const char* GAME_FULL_MESSAGE = "Game history full";

// Who made a move, which decides how it is echoed.
enum class MoveAuthor {
    PLAYER,  // echoed as entered, "  1. e2e4" (MOVE_ECHO)
    ENGINE,  // echoed "My move is e2e4" (MOVE_PLAYED)
};

struct PlayedMove {
    bool played;     // false: refused (not legal here, or the game is full)
    GameEnd result;  // the rules' verdict on the position the move left
};

// True while the game history has room for another half-move and a search.
bool GameHasRoom();
// Plays move for the side to move. seconds is the time it took (kept with
// the move, and charged to the mover's clock under a time control); entered
// is the text the echo shows (null: the move's coordinates). A move that is
// not legal here, or that finds the game full, is refused with a message
// and changes nothing.
PlayedMove PlayMove(Move move, double seconds, MoveAuthor author, const char* entered = nullptr);
// Says that word was refused as a move (ILLEGAL_MOVE, the word as the
// message's subject).
void RefuseMove(const char* word);

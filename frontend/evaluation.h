// The engine's opinion of the game, as the player sees it beside the board:
// its score from White's side in pawns ("+0.35", "-M3" when a mate is
// found), taken from the search's last iteration. After each computer move
// the score goes with that move in the game line; a hint leaves the score of
// the position it searched.
#pragma once

#include <cstdint>

#include "search/limits.h"

// After a search for `side`: remembers its score (none for a book move).
void NoteSearchScore(int side, const SearchResult& result);
// The last search's score from White's side; false when it gave none (a
// book move, a forced move).
bool SearchScore(int32_t* white);
// Remembers the score of the position on the board (a hint's search).
void KeepPositionScore(int32_t white);
// A new game: no score of an old position is shown.
void ForgetPositionScore();
// The score to show for the position on the board; false when none is known.
bool ShownScore(int32_t* white);
// "+0.35", "-1.20", "+M3", "-M2"; "0.00" for a level game.
void ScoreText(int32_t white, char* out, int size);
// The score in the column right of the board, when the setting is on.
void DrawEvaluation();

// The position layer's two calls out to the layers above it.
//
// Reading a move can go wrong in ways the user should see on a board, and a
// machine protocol wants promotions in lower case. Neither the board display
// nor the protocol belongs down here, so the layer above installs both.
#pragma once

// Shows the current board; null: nothing is shown.
extern void (*displayBoardHook)();
// True when coordinate moves carry their promotion letter in lower case;
// null: upper case.
extern bool (*lowerCasePromotionHook)();

inline void ShowBoard() {
    if (displayBoardHook) displayBoardHook();
}
inline bool LowerCasePromotion() { return lowerCasePromotionHook && lowerCasePromotionHook(); }

/*
 * Holds the board display hook, which stays null until the commands install one.
 */
#include "position/hooks.h"

void (*displayBoardHook)() = nullptr;

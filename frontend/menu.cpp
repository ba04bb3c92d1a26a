#include "frontend/menu.h"

#include "frontend/input.h"

// No settings screen yet: the visit only waits until the button that opened
// it is let go, so that it does not act again in the game.
void RunMenu() { WaitRelease(); }

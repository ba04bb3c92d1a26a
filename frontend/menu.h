// The menu screen.
#pragma once

// One menu visit; returns when the player leaves it.
void RunMenu();

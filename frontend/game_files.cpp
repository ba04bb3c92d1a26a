#include "frontend/game_files.h"

// The PGN reader and writer are not in the engine yet: nothing can be read
// or written.
int LoadGameFile(const char*) { return -1; }
int WriteGameFile(const char*, int) { return -1; }

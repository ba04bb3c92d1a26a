// The game records the menu reads and writes: the one place where the front
// end calls the engine's PGN reader and writer.
#pragma once

// Replaces the engine's game with the first game of the file: 0; -1 when
// the file can't be read or holds no game (the game in memory then stays).
int LoadGameFile(const char* path);
// Writes the game in memory to path, at the end of the file when append is
// 1, else replacing it, with its result ("*" while it goes on): 0, or -1.
int WriteGameFile(const char* path, int append);

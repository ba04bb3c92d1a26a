// The game records the menu reads and writes: the one place where the front
// end calls the engine's PGN reader and writer.
#pragma once

// Replaces the engine's game with the first game of the file: 0, or -1.
int LoadGameFile(const char* path);
// Writes the game in memory to path, at the end of the file when append is
// 1, else replacing it: 0, or -1.
int WriteGameFile(const char* path, int append);

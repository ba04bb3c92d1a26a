#include "frontend/game_files.h"

#include "records/pgn.h"

int LoadGameFile(const char* path) { return LoadPgn(path) == 0 ? 0 : -1; }
int WriteGameFile(const char* path, int append) {
    return WritePgn(path, nullptr, append) == 0 ? 0 : -1;
}

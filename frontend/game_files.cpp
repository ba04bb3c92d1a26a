#include "frontend/game_files.h"

#include <cstring>

#include "frontend/game_end.h"
#include "records/pgn.h"

int LoadGameFile(const char* path) { return LoadPgnGame(path) == 0 ? 0 : -1; }

int WriteGameFile(const char* path, int append) {
    // The game's own result, also over a result tag it was loaded with.
    const char* result = ResultToken();
    SetPgnText(&pgnTags.result, result, std::strlen(result));
    return WritePgn(path, result, append) == 0 ? 0 : -1;
}

#include "frontend/game_files.h"

#include <cstdio>
#include <cstring>

#include "frontend/clock.h"
#include "frontend/game_end.h"
#include "frontend/game_line.h"
#include "frontend/review.h"
#include "records/pgn.h"

int LoadGameFile(const char* path) { return LoadPgnGame(path) == 0 ? 0 : -1; }

// The clock after each move, for the saved game.
static const char* ClockNote(int i) {
    static char note[32];
    ClockComment(i, note, sizeof note);
    return note;
}

// The control the game is played under, as a tag, unless it has one.
static void AddTimeControlTag() {
    const char* control = TimeControlTag();
    if (!control || (pgnTags.extraTags && std::strstr(pgnTags.extraTags, "[TimeControl "))) return;
    char tag[48];
    const int n = std::snprintf(tag, sizeof tag, "[TimeControl \"%s\"]\n", control);
    AppendExtraTags(tag, size_t(n));
}

int WriteGameFile(const char* path, int append) {
    // The whole game is saved, also while an earlier position is shown.
    AfterGameChange();
    const int shown = ShownPly();
    ReviewToPly(lineLength);
    // The game's own result, also over a result tag it was loaded with.
    const char* result = ResultToken();
    SetPgnText(&pgnTags.result, result, std::strlen(result));
    AddTimeControlTag();
    moveCommentHook = ClockNote;
    const int written = WritePgn(path, result, append);
    moveCommentHook = nullptr;
    ReviewToPly(shown);
    return written == 0 ? 0 : -1;
}

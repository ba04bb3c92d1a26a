/*
 * Saves and restores the game around a load: the snapshot, the engine's side, time and depth, and
 * the PGN tags. The nine tag pointers move into the GameState and the tag fields are nulled, so
 * the load starts with none; they stay owned by the GameState until RestoreGameState hands them
 * back or DropGameState frees them.
 */
#include "records/gamestate.h"

#include <cstdlib>
#include <cstring>

#include "records/pgn.h"
#include "search/flags.h"

// Maps 0..8 to the nine tag fields in a fixed order; any other index is out of range.
static char** TagSlots(int i) {
    char** slots[9] = {&pgnTags.event,    &pgnTags.site,     &pgnTags.date,
                       &pgnTags.round,    &pgnTags.white,    &pgnTags.black,
                       &pgnTags.whiteElo, &pgnTags.blackElo, &pgnTags.result};
    return slots[i];
}

void SaveGameState(GameState& s) {
    SaveGameSnapshot(s.game);
    s.computerSide = computerSide;
    s.searchTime = searchTime;
    s.searchDepth = searchDepth;
    for (int i = 0; i < 9; ++i) {
        s.tags[i] = *TagSlots(i);
        *TagSlots(i) = nullptr;
    }
    s.hasExtraTags = pgnTags.extraTags != nullptr;
    s.extraTags = s.hasExtraTags ? pgnTags.extraTags : "";
    s.fromRecord = pgnTags.fromRecord;
    s.hasInitialComment = pgnTags.initialComment != nullptr;
    s.initialComment = s.hasInitialComment ? pgnTags.initialComment : "";
}

void RestoreGameState(GameState& s) {
    ResetPgnTags();
    for (int i = 0; i < 9; ++i) {
        *TagSlots(i) = s.tags[i];
        // Nulled so a later DropGameState frees nothing that pgnTags owns again.
        s.tags[i] = nullptr;
    }
    // The appendable texts live in the reader's reusable buffers, which the
    // load may have written over.
    if (s.hasExtraTags) AppendExtraTags(s.extraTags.data(), s.extraTags.size());
    // Added the way a load adds a comment before the first move, with historyTop at -1; the
    // snapshot restored below then sets historyTop back.
    if (s.hasInitialComment) {
        int mode = pgnMode;
        pgnMode = PGN_LOAD;
        historyTop = -1;
        AppendComment(s.initialComment.data(), s.initialComment.size());
        pgnMode = mode;
    }
    pgnTags.fromRecord = s.fromRecord;
    RestoreGameSnapshot(s.game);
    computerSide = s.computerSide;
    searchTime = s.searchTime;
    searchDepth = s.searchDepth;
}

void DropGameState(GameState& s) {
    for (char*& tag : s.tags) {
        std::free(tag);
        tag = nullptr;
    }
}

bool AnyPgnTagKept() {
    for (int i = 0; i < 9; ++i)
        if (*TagSlots(i)) return true;
    return pgnTags.extraTags != nullptr;
}

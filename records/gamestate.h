// The game in memory as a load replaces it: position, history, tags and
// comments, so that a file that turns out to hold no game can leave the
// game exactly as it was.
#pragma once

#include <string>

#include "position/position.h"
#include "records/epd.h"

struct GameState {
    GameSnapshot game;
    int computerSide;
    float searchTime;
    int searchDepth;
    // The tag texts are moved out of the reader's record, not copied.
    char* tags[9];
    std::string extraTags;
    std::string initialComment;
    bool hasExtraTags, hasInitialComment;
    bool fromRecord;
};

void SaveGameState(GameState& s);
// Puts everything back; the tags taken by SaveGameState are handed back.
void RestoreGameState(GameState& s);
// Frees what SaveGameState took, once the load stands.
void DropGameState(GameState& s);
// True when the last load kept any tag text.
bool AnyPgnTagKept();

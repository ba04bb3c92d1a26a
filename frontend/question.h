// A question over the screen below: the first press or tap answers it and
// hands the answer to whoever asked. Where it shows follows the screen it
// covers: a box over the board, the menu's message line, or beside the
// file list.
#pragma once

#include <cstdint>

#include "frontend/input.h"

enum class QuestionPlace { BOARD, MENU, BROWSER };

struct QuestionAnswer {
    uint32_t buttons;  // the press that answered (0 for a tap)
    bool tapped;
    int x, y;  // the tap
};

// Shows text (and keys, a second line, for the board and the browser) and
// calls answered with the answer once given; closing by quitting never calls it.
void Ask(QuestionPlace place, const char* text, const char* keys,
         void (*answered)(const QuestionAnswer& answer));
// The question showing, or null.
const char* QuestionText();

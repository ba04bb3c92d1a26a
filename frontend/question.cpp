/*
 * Holds a single question in a file-static record and shows it on an overlay screen. Ask copies
 * the texts, stores the callback and pushes questionScreen; QuestionInput closes the screen on the
 * first tap or button press. Where the question is drawn follows its place. Texts longer than 63
 * characters are cut by snprintf.
 */
#include "frontend/question.h"

#include <cstdio>

#include "frontend/draw.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"

// The box over the middle of the board.
static constexpr int ASK_LEFT = 44, ASK_TOP = 100, ASK_WIDTH = 232, ASK_HEIGHT = 34;
static constexpr int MENU_MESSAGE_X = 140, MENU_MESSAGE_Y = 160;

namespace {

struct Question {
    QuestionPlace place;
    char text[64];
    char keys[64];
    void (*answered)(const QuestionAnswer& answer);
    bool open;
};

}  // namespace

static Question question = {};

static void DrawQuestion() {
    switch (question.place) {
        case QuestionPlace::BOARD:
            FillRect(ASK_LEFT, ASK_TOP, ASK_WIDTH, ASK_HEIGHT, MapColor(0, 0, 0));
            DrawFrame(ASK_LEFT, ASK_TOP, ASK_WIDTH, ASK_HEIGHT, uint32_t(skin.checkColor));
            DrawText(ASK_LEFT + 6, ASK_TOP + 5, question.text, MapColor(255, 255, 255));
            DrawText(ASK_LEFT + 6, ASK_TOP + 18, question.keys, uint32_t(skin.selectColor));
            break;
        case QuestionPlace::MENU:
            DrawTextOnPanel(MENU_MESSAGE_X, MENU_MESSAGE_Y, question.text, MapColor(255, 0, 0));
            break;
        case QuestionPlace::BROWSER:
            DrawTextOnPanel(190, 70, question.text, MapColor(255, 0, 0));
            DrawTextOnPanel(190, 80, question.keys, MapColor(255, 0, 0));
            break;
    }
}

static void QuestionInput(const InputEvent& ev) {
    QuestionAnswer answer = {};
    if (ev.stylus & STYLUS_TAP) {
        // A tap answers with no buttons; a button answer needs the stylus idle, so other stroke
        // events and empty events leave the question open.
        answer = {0, true, ev.x, ev.y};
    } else if (ev.buttons && !ev.stylus) {
        answer = {ev.buttons, false, 0, 0};
    } else {
        return;
    }
    // The screen closes before the call, so the callback may ask again or open another screen.
    auto answered = question.answered;
    question.open = false;
    CloseScreen();
    if (answered) answered(answer);
}

static const Screen questionScreen = {"question", QuestionInput, DrawQuestion, true};

void Ask(QuestionPlace place, const char* text, const char* keys,
         void (*answered)(const QuestionAnswer& answer)) {
    question.place = place;
    std::snprintf(question.text, sizeof question.text, "%s", text);
    // A null keys becomes an empty second line.
    std::snprintf(question.keys, sizeof question.keys, "%s", keys ? keys : "");
    question.answered = answered;
    question.open = true;
    OpenScreen(&questionScreen);
}

const char* QuestionText() { return question.open ? question.text : nullptr; }

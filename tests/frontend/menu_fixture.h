// Menu, browser, keyboard and help tests: a run folder with a test skin and
// the keyboard images, a game on the in-memory platform, and pad presses and
// stylus strokes scripted one after another.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "commands/dispatch.h"

#include "frontend/browser.h"
#include "frontend/helpscreen.h"
#include "frontend/input.h"
#include "frontend/main_loop.h"
#include "frontend/menu.h"
#include "frontend/question.h"
#include "frontend/screens.h"
#include "frontend/board_view.h"
#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "frontend/vkeyboard.h"
#include "platform/memory_platform.h"
#include "tests/frontend/fixture.h"

// Joystick button numbers of the face and shoulder buttons.
constexpr int JOY_A = 0, JOY_X = 1, JOY_B = 2, JOY_3 = 3, JOY_4 = 4, JOY_5 = 5, JOY_MENU = 8,
              JOY_KEYBOARD = 9;

struct MenuFixture : ::testing::Test {
    uint32_t t = 0;

    void SetUp() override {
        MakeRunFolder();
        WriteSkin("default");
        ASSERT_EQ(symlink(KESTREL_SOURCE_DIR "/graphics", "graphics"), 0);
        ResetKeyboard();
        ResetBrowser();
        FreeHelpText();
        menu.message = nullptr;
    }
    // A game with these kestrel.cfg lines (a shallow search keeps the
    // computer quick) and "Back to game" highlighted.
    void Start(const std::string& config = "") {
        WriteTextFile("kestrel.cfg", "chess_search_depth=2\nchess_book=0\n" + config);
        StartGame();
        menu.selected = ITEM_BACK;
        t = MemoryClock() + 100;
    }
    void Press(int button, uint32_t hold = 50) {
        MemoryPress(t, button, hold);
        t += hold + 250;
    }
    void Hold(int button) {
        MemoryButton(t, button, 1);
        t += 100;
    }
    void Let(int button) {
        MemoryButton(t, button, 0);
        t += 100;
    }
    void Tap(int x, int y) {
        MemoryStroke(t, x, y, 0, 0, 60);
        t += 300;
    }
    void Swipe(int x, int y, int dx, int dy) {
        MemoryStroke(t, x, y, dx, dy, 200);
        t += 450;
    }
    // Runs f until it returns or a second after the last scripted input;
    // true when it returned by itself.
    template <class F>
    bool Run(F f) {
        MemoryDeadline(t + 1000);
        f();
        bool ended = !quitRequested;
        quitRequested = 0;
        MemoryDeadline(0);
        t = MemoryClock() + 100;
        return ended;
    }
    // Opens the menu over the game and runs the loop until it closes.
    bool Menu() {
        return Run([] { RunScreen(OpenMenu); });
    }
    // The question the menu shows a second after the inputs scripted so far
    // ("" for none); the menu is closed afterwards.
    std::string MenuQuestion() {
        MemoryDeadline(t + 1000);
        const int below = ScreenDepth();
        OpenMenu();
        while (!quitRequested && ScreenDepth() > below) MainLoopTurn();
        const std::string asked = QuestionText() ? QuestionText() : "";
        CloseScreensAbove(below);
        quitRequested = 0;
        MemoryDeadline(0);
        t = MemoryClock() + 100;
        return asked;
    }
    // Runs the game's loop through the inputs scripted so far, and `extra`
    // milliseconds beyond.
    void RunGame(uint32_t extra) {
        RunLoopUntil(t + extra);
        t = MemoryClock() + 100;
    }
    // A move typed as the console takes it; false when it is refused.
    static bool TypeMove(const char* move) { return PlayTyped(move); }
    // The value shown after a settings label, without its padding.
    std::string Value(int item) {
        char text[UI_TEXT_SIZE];
        MenuValueText(item, text, sizeof text);
        std::string s = text;
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

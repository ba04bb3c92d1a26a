// The on-screen keyboard on its own: the key table through the pad and the
// stylus, pages, drawing, and the images it cannot do without.
#include <cstdio>
#include <string>

#include "frontend/draw.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using KeyboardTest = MenuFixture;

InputEvent Buttons(uint32_t b) {
    InputEvent ev = {};
    ev.buttons = b;
    return ev;
}

TEST_F(KeyboardTest, PadTypesTheSlotOfTheFaceButtonOnTheHeldKey) {
    struct Case {
        int numbers, caps;
        uint32_t buttons;
        int code;
    } cases[] = {
        {0, 0, BTN_UP | BTN_LEFT | BTN_A, 'a'},
        {0, 0, BTN_UP | BTN_LEFT | BTN_3, ','},
        {0, 0, BTN_X, ' '},
        {0, 0, BTN_3, KEY_CODE_DELETE},
        {0, 0, BTN_DOWN | BTN_RIGHT | BTN_B, 'z'},
        {0, 1, BTN_UP | BTN_B, 'F'},
        {0, 1, BTN_RIGHT | BTN_3, '"'},
        {1, 0, BTN_DOWN | BTN_RIGHT | BTN_X, '0'},
        {1, 0, BTN_UP | BTN_RIGHT | BTN_3, KEY_CODE_CLEAR},
        {1, 0, BTN_UP | BTN_LEFT | BTN_3, 0},
        {1, 1, BTN_DOWN | BTN_RIGHT | BTN_B, '&'},
        {1, 1, BTN_A, 0},
        // The first face button in the order 3, A, X, B wins.
        {0, 0, BTN_UP | BTN_LEFT | BTN_X | BTN_A, 'a'},
        {0, 0, BTN_MENU, KEYBOARD_RESULT_MENU},
        {0, 0, BTN_KEYBOARD, KEYBOARD_RESULT_HIDE},
        {0, 0, BTN_UP, 0},
    };
    for (const Case& c : cases) {
        ResetKeyboard();
        numbersPage = c.numbers;
        capsPage = c.caps;
        InputEvent ev = Buttons(c.buttons);
        EXPECT_EQ(KeyboardButtons(&ev), c.code) << std::hex << c.buttons;
    }
}

TEST_F(KeyboardTest, OnePressTypesOnceAndShouldersSwitchPages) {
    ResetKeyboard();
    InputEvent x = Buttons(BTN_X | BTN_DOWN), dir = Buttons(BTN_DOWN), none = Buttons(0);
    EXPECT_EQ(KeyboardButtons(&x), 'v');
    EXPECT_EQ(KeyboardButtons(&x), 0);
    EXPECT_EQ(KeyboardButtons(&dir), 0);  // let go of X, still on the key
    EXPECT_EQ(keyRow, 2);
    EXPECT_EQ(keyCol, 1);
    EXPECT_EQ(KeyboardButtons(&x), 'v');
    KeyboardButtons(&none);
    EXPECT_EQ(keyRow, 1);
    InputEvent four = Buttons(BTN_4), five = Buttons(BTN_5);
    KeyboardButtons(&four);
    KeyboardButtons(&four);  // held: one switch
    EXPECT_EQ(KeyboardPage(), 2);
    KeyboardButtons(&none);
    KeyboardButtons(&five);
    EXPECT_EQ(KeyboardPage(), 3);
}

TEST_F(KeyboardTest, StylusTypesByThirdsAndSwipesSwitchPages) {
    ResetKeyboard();
    SetKeyboardOrigin(-30, -30);
    EXPECT_EQ(keyboardOriginX, 140);
    EXPECT_EQ(keyboardOriginY, 60);
    auto tap = [](int x, int y) {
        InputEvent ev = {};
        ev.stylus = STYLUS_RELEASED | STYLUS_TAP;
        ev.x = uint16_t(140 + x);
        ev.y = uint16_t(60 + y);
        return KeyboardStylus(&ev);
    };
    struct Case {
        int x, y, code;
    } cases[] = {
        {25, 5, ','}, {5, 25, 'a'}, {25, 45, 'b'},   {45, 25, 'c'},  {25, 25, 0},
        {5, 5, 0},    {45, 45, 0},  {75, 145, 'v'},  {145, 75, 'q'}, {0, 25, 0},
        {150, 75, 0}, {75, 150, 0}, {149, 125, 'z'}, {-5, 25, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tap(c.x, c.y), c.code) << c.x << "," << c.y;
    auto swipe = [](uint16_t flags, int x) {
        InputEvent ev = {};
        ev.stylus = uint16_t(STYLUS_RELEASED | flags);
        ev.x = uint16_t(140 + x);
        ev.y = 100;
        return KeyboardStylus(&ev);
    };
    EXPECT_EQ(swipe(SWIPE_LEFT, 50), 0);
    EXPECT_EQ(KeyboardPage(), 2);
    swipe(SWIPE_DOWN, 50);
    EXPECT_EQ(KeyboardPage(), 3);
    EXPECT_EQ(tap(45, 25), ')');
    swipe(SWIPE_RIGHT | SWIPE_UP, 50);
    EXPECT_EQ(KeyboardPage(), 0);
    swipe(SWIPE_RIGHT, 200);  // outside the keyboard
    EXPECT_EQ(KeyboardPage(), 0);
}

TEST_F(KeyboardTest, DrawsThePageWithTheHighlightedKeyEnlarged) {
    ResetKeyboard();
    SetKeyboardOrigin(0, 0);
    for (int page = 0; page < KEYBOARD_PAGES; ++page) {
        numbersPage = page / 2;
        capsPage = page % 2;
        for (int key = 0; key < 9; ++key) {
            keyCol = key % 3;
            keyRow = key / 3;
            FillScreen(0x1234);
            DrawKeyboard();
            // The lit cell's middle shows the sheet's pixel at that place.
            const Image* sheet = keyboardImages[3 * page + 2];
            int sx = 64 * keyCol + 32, sy = 64 * keyRow + 32;
            const uint8_t* p = sheet->rgba + (sy * sheet->width + sx) * 4;
            ASSERT_EQ(p[3], 255);
            EXPECT_EQ(screenPixels[(90 + 43 * keyRow + 32) * SCREEN_WIDTH + 170 + 43 * keyCol + 32],
                      MapColor(p[0], p[1], p[2]))
                << page << " " << key;
            EXPECT_EQ(screenPixels[89 * SCREEN_WIDTH + 169], 0x1234);  // outside: untouched
        }
    }
}

TEST_F(KeyboardTest, MissingImagesEndTheProgramNamingThem) {
    // In the child: a fresh start with a keyboard folder lacking one image.
    auto start = [](const char* setUp) {
        if (std::system("rm -rf graphics") != 0) std::exit(6);
        if (std::system(setUp) != 0) std::exit(7);
        FreeKeyboardImages();
        keyboardSkinIndex = -1;
        if (!std::freopen("out.txt", "w", stdout)) std::exit(5);
        LoadKeyboardImages();
        std::exit(0);
    };
    EXPECT_EXIT(
        start("mkdir -p graphics/Default && cp " KESTREL_SOURCE_DIR
              "/graphics/default/*.png graphics/Default/ && rm graphics/Default/nums_c.png"),
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadTextFile("out.txt"), "can't load image ./graphics/Default//nums_c.png\n");
    EXPECT_EXIT(start("mkdir -p graphics"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadTextFile("out.txt"), "no keyboard skin in ./graphics/ directory !\n");
    // Another folder is taken when there is no default one.
    EXPECT_EXIT(start("mkdir -p graphics/blue && cp " KESTREL_SOURCE_DIR
                      "/graphics/default/*.png graphics/blue/"),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

TEST_F(KeyboardTest, ADesktopKeyboardTypesOnTheFileNamesLine) {
    Start();
    menu.selected = ITEM_FILENAME;
    // On the file name's line a key types at once: the keyboard shows and
    // the first key replaces the old name.
    MemoryText(t, 'q');
    t += 100;
    for (char c : std::string("Ab-_.9x")) {
        MemoryText(t, c);
        t += 50;
    }
    MemoryText(t, '\b');
    t += 50;
    MemoryText(t, '\r');  // done: the keyboard closes
    t += 100;
    Press(JOY_DOWN);
    MemoryText(t, 'z');  // another line: the key is no text
    t += 100;
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_STREQ(settings.fileName, "qAb-_.9");
    EXPECT_EQ(menu.keyboardShown, 0);
    // Outside the menu the keys are buttons again.
    EXPECT_EQ(memoryTextInput, 0);

    // The keyboard button shows the keyboard too; typed keys still replace
    // the name, Backspace first edits it, and keys the handheld's buttons
    // stand for ('a' leaves, 'm' is the menu) only type.
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {{"am", "am"}, {"\bx", "qAb-_.x"}};
    for (const Case& c : cases) {
        std::snprintf(settings.fileName, sizeof settings.fileName, "qAb-_.9");
        menu.selected = ITEM_FILENAME;
        Press(JOY_KEYBOARD);
        for (const char* p = c.typed; *p; ++p) {
            MemoryText(t, *p);
            t += 50;
        }
        MemoryText(t, '\r');
        t += 100;
        Press(JOY_MENU);
        ASSERT_TRUE(Menu());
        EXPECT_STREQ(settings.fileName, c.name) << c.typed;
    }
}

}  // namespace

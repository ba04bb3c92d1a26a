/*
 * Draws and reads an on-screen keyboard of 3x3 cells, each cell holding up to four characters. It
 * has four pages, chosen by the numbersPage and capsPage toggles as 2*numbersPage + capsPage. A
 * tap picks a cell and a character by where it falls in the cell, and swipes flip the toggles.
 * Buttons pick the cell with the directions and the character with a face button. Images load
 * lazily from the chosen skin folder under graphics/, three per page.
 */
#include "frontend/vkeyboard.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/directory.h"
#include "frontend/draw.h"
#include "frontend/game_folders.h"

// The folder of keyboard skins, "./graphics/" in the game's own folder.
static const char* KeyboardRoot() {
    static char root[FOLDER_PATH_SIZE + 16];
    AssetPath(root, sizeof root, "graphics/");
    return root;
}

// Characters as themselves; 8 deletes, 12 clears, 32 is a blank (ignored by
// the menu), other small numbers are control codes nothing types.
const int keyTable[KEYBOARD_PAGES][9][5] = {
    {
        {',', 'a', 'b', 'c', 0},
        {'.', 'd', 'e', 'f', 0},
        {'!', 'g', 'h', 'i', 0},
        {'-', 'j', 'k', 'l', 0},
        {8, 'm', ' ', 'n', 0},
        {'|', 'o', 'p', 'q', 0},
        {'(', 'r', 's', 't', 0},
        {':', 'u', 'v', 'w', 0},
        {')', 'x', 'y', 'z', 0},
    },
    {
        {'^', 'A', 'B', 'C', 0},
        {'\\', 'D', 'E', 'F', 0},
        {'*', 'G', 'H', 'I', 0},
        {'_', 'J', 'K', 'L', 0},
        {8, 'M', ' ', 'N', 0},
        {'"', 'O', 'P', 'Q', 0},
        {'=', 'R', 'S', 'T', 0},
        {';', 'U', 'V', 'W', 0},
        {'/', 'X', 'Y', 'Z', 0},
    },
    {
        {0, 21, 0, '1', 0},
        {14, 22, 0, '2', 0},
        {12, 23, 0, '3', 0},
        {9, 24, 12, '4', 0},
        {8, 25, ' ', '5', 0},
        {19, 26, 13, '6', 0},
        {15, 27, 16, '7', 0},
        {18, 28, 17, '8', 0},
        {'.', 29, '0', '9', 0},
    },
    {
        {',', '(', '.', ')', 0},
        {'"', '<', '\'', '>', 0},
        {'-', '[', '_', ']', 0},
        {'!', '{', '?', '}', 0},
        {8, 0, ' ', 0, 0},
        {'+', '\\', '=', '/', 0},
        {':', '@', ';', '#', 0},
        {'~', '$', '`', '%', 0},
        {'*', '^', '|', '&', 0},
    },
};

// There are three images per page, in page order. DrawKeyboard uses the first for the centre cell,
// the second otherwise, and cuts the chosen cell from the third.
const char* const keyboardImageFiles[KEYBOARD_IMAGES] = {
    "/keys.png", "/keys_t.png", "/keys_s.png", "/keys_c.png", "/keys_c_t.png", "/keys_s_c.png",
    "/nums.png", "/nums_t.png", "/nums_s.png", "/nums_c.png", "/nums_c_t.png", "/nums_s_c.png",
};

char* keyboardSkins[MAX_KEYBOARD_SKINS] = {};
int keyboardSkinCount = 0;
int keyboardSkinIndex = -1;
Image* keyboardImages[KEYBOARD_IMAGES] = {};
int keyboardOriginX = SCREEN_WIDTH - KEYBOARD_SIZE;
int keyboardOriginY = SCREEN_HEIGHT - KEYBOARD_SIZE;
int numbersPage = 0, capsPage = 0;
int keyCol = 1, keyRow = 1;
uint32_t lastKeyButtons = 0;

void ChooseKeyboardSkin() {
    // The previous list is freed before listing again, and the program exits when no skin folder
    // exists.
    for (int i = 0; i < keyboardSkinCount; ++i) std::free(keyboardSkins[i]);
    keyboardSkinCount = ListSubdirectories(KeyboardRoot(), MAX_KEYBOARD_SKINS, keyboardSkins);
    if (keyboardSkinCount == 0) {
        std::printf("no keyboard skin in %s directory !\n", KeyboardRoot());
        std::fflush(stdout);
        std::exit(1);
    }
    // An index that is still valid is kept across relisting; otherwise the "default/" folder is
    // preferred, or else the first one listed.
    if (keyboardSkinIndex >= 0 && keyboardSkinIndex < keyboardSkinCount) return;
    keyboardSkinIndex = 0;
    for (int i = 0; i < keyboardSkinCount; ++i) {
        if (!strcasecmp(keyboardSkins[i], "default/")) {
            keyboardSkinIndex = i;
            break;
        }
    }
}

void LoadKeyboardImages() {
    // A loaded first image stands for the whole set; a failure frees whatever has loaded and
    // exits.
    if (keyboardImages[0]) return;
    if (keyboardSkinIndex < 0) ChooseKeyboardSkin();
    for (int i = 0; i < KEYBOARD_IMAGES; ++i) {
        char path[512];
        std::snprintf(path, sizeof path, "%s%s%s", KeyboardRoot(), keyboardSkins[keyboardSkinIndex],
                      keyboardImageFiles[i]);
        keyboardImages[i] = LoadImage(path);
        if (!keyboardImages[i]) {
            FreeKeyboardImages();
            std::printf("can't load image %s\n", path);
            std::fflush(stdout);
            std::exit(1);
        }
    }
}

void FreeKeyboardImages() {
    for (Image*& image : keyboardImages) {
        FreeImage(image);
        image = nullptr;
    }
}

void SetKeyboardOrigin(int dx, int dy) {
    keyboardOriginX = SCREEN_WIDTH - KEYBOARD_SIZE + dx;
    keyboardOriginY = SCREEN_HEIGHT - KEYBOARD_SIZE + dy;
}

int KeyboardPage() { return 2 * numbersPage + capsPage; }

void DrawKeyboard() {
    LoadKeyboardImages();
    int p = KeyboardPage();
    // Image 3p is drawn when the centre cell is chosen and 3p+1 otherwise. The chosen cell is then
    // copied from image 3p+2 and placed on KEY_CELL_STEP spacing.
    const Image* whole = keyboardImages[3 * p + (keyCol == 1 && keyRow == 1 ? 0 : 1)];
    BlitImage(whole, 0, 0, whole->width, whole->height, keyboardOriginX, keyboardOriginY);
    BlitImage(keyboardImages[3 * p + 2], KEY_CELL * keyCol, KEY_CELL * keyRow, KEY_CELL, KEY_CELL,
              keyboardOriginX + KEY_CELL_STEP * keyCol, keyboardOriginY + KEY_CELL_STEP * keyRow);
}

bool KeyboardHit(int x, int y) {
    return x >= keyboardOriginX && y >= keyboardOriginY && x < keyboardOriginX + KEYBOARD_SIZE &&
           y < keyboardOriginY + KEYBOARD_SIZE;
}

int KeyboardStylus(const InputEvent* event) {
    int x = event->x - keyboardOriginX, y = event->y - keyboardOriginY;
    if (x <= 0 || y <= 0 || x >= KEYBOARD_SIZE || y >= KEYBOARD_SIZE) return 0;
    if (event->stylus & STYLUS_TAP) {
        // The cell is 3*row+column on KEY_PITCH spacing, and fx and fy give the third of the cell
        // the tap falls in. Only edge middles yield keys: top is slot 0, left 1, bottom 2, right
        // 3. So the left middle of cell 0 on page 0 gives 'a'.
        int key = 3 * (y / KEY_PITCH) + x / KEY_PITCH;
        int fx = 3 * (x % KEY_PITCH) / KEY_PITCH, fy = 3 * (y % KEY_PITCH) / KEY_PITCH;
        int slot = -1;
        if (fx == 1 && fy == 0) slot = 0;
        if (fx == 0 && fy == 1) slot = 1;
        if (fx == 1 && fy == 2) slot = 2;
        if (fx == 2 && fy == 1) slot = 3;
        return slot < 0 ? 0 : keyTable[KeyboardPage()][key][slot];
    }
    // A horizontal swipe flips the numbers toggle and a vertical one flips caps; a swipe types
    // nothing.
    if (event->stylus & (SWIPE_LEFT | SWIPE_RIGHT)) numbersPage = !numbersPage;
    if (event->stylus & (SWIPE_UP | SWIPE_DOWN)) capsPage = !capsPage;
    return 0;
}

int KeyboardButtons(const InputEvent* event) {
    uint32_t b = event->buttons;
    // Left gives column 0, right gives 2, and neither or both give 1; rows work the same way with
    // up and down. So up with right picks cell 2.
    keyCol = ((b & BTN_LEFT) ? 0 : 1) + ((b & BTN_RIGHT) ? 1 : 0);
    keyRow = ((b & BTN_UP) ? 0 : 1) + ((b & BTN_DOWN) ? 1 : 0);
    int result = 0;
    // A code comes only when no non-direction button was down on the previous call, so a held face
    // button types once. Only the first held button in this order acts.
    if (!lastKeyButtons) {
        const int* codes = keyTable[KeyboardPage()][3 * keyRow + keyCol];
        if (b & BTN_3)
            result = codes[0];
        else if (b & BTN_A)
            result = codes[1];
        else if (b & BTN_X)
            result = codes[2];
        else if (b & BTN_B)
            result = codes[3];
        else if (b & BTN_4)
            numbersPage = !numbersPage;
        else if (b & BTN_5)
            capsPage = !capsPage;
        else if (b & BTN_MENU)
            result = KEYBOARD_RESULT_MENU;
        else if (b & BTN_KEYBOARD)
            result = KEYBOARD_RESULT_HIDE;
    }
    // Directions are left out, so moving between cells never blocks the next key press.
    lastKeyButtons = b & ~(BTN_UP | BTN_DOWN | BTN_LEFT | BTN_RIGHT);
    return result;
}

void ResetKeyboard() {
    numbersPage = capsPage = 0;
    keyCol = keyRow = 1;
    lastKeyButtons = 0;
}

/*
 * Holds the current skin's images in global slots and draws with them. Each Draw*Background call
 * first runs LoadSkinImages, which reloads only when settings.skinName differs from loadedSkin;
 * each file falls back to skins/default/. panelImage remembers the background blitted last, so
 * panel text and RestorePanelRect use that image, and ReleaseSlot clears it when that image is
 * freed. The file also reads skin colours into skin and lists the skins.
 */
#include "frontend/skin_images.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/directory.h"
#include "frontend/model/settings.h"

Image* boardImage = nullptr;
Image* splashImage = nullptr;
Image* backgroundImage = nullptr;
Image* helpImage = nullptr;
Image* lightPieces[PIECE_IMAGES] = {};
Image* darkPieces[PIECE_IMAGES] = {};
Image* panelImage = nullptr;
char loadedSkin[128] = "";

const char* const lightPieceFiles[PIECE_IMAGES] = {"bll29.png", "kll29.png", "nll29.png",
                                                   "pll29.png", "qll29.png", "rll29.png"};
const char* const darkPieceFiles[PIECE_IMAGES] = {"bdl29.png", "kdl29.png", "ndl29.png",
                                                  "pdl29.png", "qdl29.png", "rdl29.png"};

static constexpr int PATH_SIZE = 300;

// The file of the current skin, or the default skin's when it has none.
static void SkinFilePath(const char* fileName, char* path) {
    char relative[PATH_SIZE];
    std::snprintf(relative, sizeof relative, "skins/%s/%s", settings.skinName, fileName);
    AssetPath(path, PATH_SIZE, relative);
    struct stat st;
    // Any stat failure on the skin's own file selects the default skin's path, even if that path
    // is missing as well, and then LoadImage fails.
    if (stat(path, &st) != 0) {
        std::snprintf(relative, sizeof relative, "skins/default/%s", fileName);
        AssetPath(path, PATH_SIZE, relative);
    }
}

static void ReleaseSlot(Image** slot) {
    // Clearing panelImage first when it points at this image keeps panel draws from using a freed
    // image.
    if (panelImage == *slot) panelImage = nullptr;
    FreeImage(*slot);
    *slot = nullptr;
}

static void BlitBackground(const Image* image) {
    if (image)
        BlitImage(image, 0, 0, image->width, image->height, 0, 0);
    else
        FillScreen(0);
}

bool LoadSkinImage(Image** slot, const char* fileName) {
    // The old image is freed before loading, so a failed load leaves the slot empty rather than
    // holding the previous skin's image.
    ReleaseSlot(slot);
    char path[PATH_SIZE];
    SkinFilePath(fileName, path);
    *slot = LoadImage(path);
    return *slot != nullptr;
}

void LoadSkinImages() {
    // An empty loadedSkin means nothing has been loaded yet; the name match ignores case.
    if (loadedSkin[0] && !strcasecmp(loadedSkin, settings.skinName)) return;
    LoadSkinImage(&boardImage, "board.png");
    LoadSkinImage(&splashImage, "splash.png");
    LoadSkinImage(&backgroundImage, "background.png");
    LoadSkinImage(&helpImage, "help.png");
    for (int i = 0; i < PIECE_IMAGES; ++i) {
        const char* files[2] = {darkPieceFiles[i], lightPieceFiles[i]};
        Image** slots[2] = {&darkPieces[i], &lightPieces[i]};
        for (int k = 0; k < 2; ++k) {
            if (!LoadSkinImage(slots[k], files[k])) {
                char path[PATH_SIZE];
                SkinFilePath(files[k], path);
                std::fprintf(stderr, "kestrel: cannot load piece image %s\n", path);
                // Nothing can be drawn without it; the exit handler still runs.
                std::exit(1);
            }
        }
    }
    // The name is recorded only after every piece has loaded, so a later call with the same name
    // skips the whole reload.
    std::snprintf(loadedSkin, sizeof loadedSkin, "%s", settings.skinName);
}

void FreeSkinImages() {
    Image** slots[] = {&boardImage, &splashImage, &backgroundImage, &helpImage};
    for (Image** slot : slots) ReleaseSlot(slot);
    for (int i = 0; i < PIECE_IMAGES; ++i) {
        ReleaseSlot(&lightPieces[i]);
        ReleaseSlot(&darkPieces[i]);
    }
    panelImage = nullptr;
    loadedSkin[0] = 0;
}

void DrawBoardBackground() {
    LoadSkinImages();
    BlitBackground(boardImage);
}

void DrawMenuBackground() {
    LoadSkinImages();
    // The panel is recorded before the blit, so DrawTextOnPanel and RestorePanelRect then work
    // from this background.
    panelImage = backgroundImage;
    BlitBackground(panelImage);
}

void DrawHelpBackground() {
    LoadSkinImages();
    panelImage = helpImage;
    BlitBackground(panelImage);
}

void DrawSplash() {
    // Always loads the default skin's splash into splashImage, replacing the current skin's
    // splash; a missing file draws black.
    ReleaseSlot(&splashImage);
    char path[PATH_SIZE];
    AssetPath(path, sizeof path, "skins/default/splash.png");
    splashImage = LoadImage(path);
    BlitBackground(splashImage);
}

void DrawPiece(int x, int y, int color, int index) {
    // A nonzero color picks the dark set, and the top-left PIECE_IMAGE_SIZE square of the image is
    // blitted.
    if (index < 0 || index >= PIECE_IMAGES) return;
    const Image* image = color ? darkPieces[index] : lightPieces[index];
    BlitImage(image, 0, 0, PIECE_IMAGE_SIZE, PIECE_IMAGE_SIZE, x, y);
}

void DrawTextOnBoard(int x, int y, const char* text, uint32_t color) {
    DrawTextOnImage(x, y, text, color, boardImage);
}
void DrawGlyphOnBoard(int x, int y, uint32_t color, int ch) {
    DrawGlyphOnImage(x, y, color, ch, boardImage);
}
void DrawTextOnPanel(int x, int y, const char* text, uint32_t color) {
    DrawTextOnImage(x, y, text, color, panelImage);
}
void DrawGlyphOnPanel(int x, int y, uint32_t color, int ch) {
    DrawGlyphOnImage(x, y, color, ch, panelImage);
}

void RestorePanelRect(int x, int y, int w, int h) {
    if (!panelImage) {
        FillRect(x, y, w, h, 0);
        return;
    }
    // The +1 makes the edges inclusive: with x=10 and w=20, columns 10 through 30 are restored, 21
    // pixels.
    BlitImage(panelImage, x, y, w + 1, h + 1, x, y);
}

SkinColors skin = {};
SkinList skins = {};

void ReadSkinColors(const char* skinName) {
    // The defaults go in first, so a key the skin omits never keeps a previous skin's value.
    skin.blackColor = int32_t(MapColor(144, 144, 144));
    skin.whiteColor = int32_t(MapColor(224, 224, 224));
    skin.selectColor = int32_t(MapColor(255, 255, 0));
    skin.validColor = int32_t(MapColor(208, 208, 0));
    skin.coordColor = int32_t(MapColor(208, 208, 0));
    skin.lastColor = int32_t(MapColor(80, 160, 208));
    skin.hintColor = int32_t(MapColor(40, 120, 56));
    skin.checkColor = int32_t(MapColor(232, 40, 40));
    char relative[UI_TEXT_SIZE + 32];
    char path[FOLDER_PATH_SIZE + sizeof relative];
    std::snprintf(relative, sizeof relative, "skins/%s/skin.cfg", skinName);
    AssetPath(path, sizeof path, relative);
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        AssetPath(path, sizeof path, "skins/default/skin.cfg");
        file = std::fopen(path, "r");
    }
    if (!file) return;
    // Each key maps to its field through a member pointer; a key that matches none is ignored, and
    // later lines win.
    static constexpr struct {
        const char* key;
        int32_t SkinColors::*field;
    } keys[] = {
        {"white_color", &SkinColors::whiteColor},   {"black_color", &SkinColors::blackColor},
        {"select_color", &SkinColors::selectColor}, {"valid_color", &SkinColors::validColor},
        {"coord_color", &SkinColors::coordColor},   {"last_color", &SkinColors::lastColor},
        {"hint_color", &SkinColors::hintColor},     {"check_color", &SkinColors::checkColor},
    };
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\r\n")] = 0;
        if (line[0] == '#') continue;
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = 0;
        const char* text = eq + 1;
        const bool hex = text[0] == '0' && text[1] == 'x';
        // A "0x" value is parsed in base 16 and split into bytes, so "0x287838" gives MapColor(40,
        // 120, 56). A decimal value keeps its low 16 bits as a raw pixel.
        const long value = std::strtol(text, nullptr, hex ? 16 : 10);
        const int32_t color = hex ? int32_t(MapColor(int(value >> 16) & 0xFF,
                                                     int(value >> 8) & 0xFF, int(value) & 0xFF))
                                  : int32_t(value & 0xFFFF);
        for (const auto& k : keys)
            if (!strcasecmp(line, k.key)) skin.*k.field = color;
    }
    std::fclose(file);
}

void FreeSkinList() {
    // The loop is bounded by MAX_SKINS as well as count; the reset leaves every name null and
    // count 0.
    for (int i = 0; i < skins.count && i < MAX_SKINS; ++i) std::free(skins.names[i]);
    skins = {};
}

void ListSkins() {
    FreeSkinList();
    char folder[FOLDER_PATH_SIZE + 8];
    AssetPath(folder, sizeof folder, "skins/");
    skins.count = ListSubdirectories(folder, MAX_SKINS, skins.names);
    // Names come back ending in '/'; cutting at the first '/' leaves the bare folder name.
    for (int i = 0; i < skins.count; ++i) {
        char* slash = std::strchr(skins.names[i], '/');
        if (slash) *slash = 0;
    }
}

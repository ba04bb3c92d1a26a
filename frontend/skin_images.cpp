#include "frontend/skin_images.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/settings.h"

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
    std::snprintf(relative, sizeof relative, "skins/%s/%s", ui.skinName, fileName);
    AssetPath(path, PATH_SIZE, relative);
    struct stat st;
    if (stat(path, &st) != 0) {
        std::snprintf(relative, sizeof relative, "skins/default/%s", fileName);
        AssetPath(path, PATH_SIZE, relative);
    }
}

static void ReleaseSlot(Image** slot) {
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
    ReleaseSlot(slot);
    char path[PATH_SIZE];
    SkinFilePath(fileName, path);
    *slot = LoadImage(path);
    return *slot != nullptr;
}

void LoadSkinImages() {
    if (loadedSkin[0] && !strcasecmp(loadedSkin, ui.skinName)) return;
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
    std::snprintf(loadedSkin, sizeof loadedSkin, "%s", ui.skinName);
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
    panelImage = backgroundImage;
    BlitBackground(panelImage);
}

void DrawHelpBackground() {
    LoadSkinImages();
    panelImage = helpImage;
    BlitBackground(panelImage);
}

void DrawSplash() {
    ReleaseSlot(&splashImage);
    char path[PATH_SIZE];
    AssetPath(path, sizeof path, "skins/default/splash.png");
    splashImage = LoadImage(path);
    BlitBackground(splashImage);
}

void DrawPiece(int x, int y, int color, int index) {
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
    BlitImage(panelImage, x, y, w + 1, h + 1, x, y);
}

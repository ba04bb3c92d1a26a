// Skin images: the board, backgrounds and the twelve pieces of the current
// skin, with ./skins/default/ standing in for every file a skin lacks.
//
// Images are reloaded lazily: the backgrounds call LoadSkinImages(), which
// does nothing until the skin name changes. Missing backgrounds are drawn
// black; a missing piece image ends the program.
#pragma once

#include <cstdint>

#include "platform/image.h"

constexpr int PIECE_IMAGE_SIZE = 29;
constexpr int MAX_SKINS = 50;

// The skin's colours (RGB565 pixels), from its skin.cfg: keys
// white_color, black_color, select_color, valid_color, coord_color,
// last_color, hint_color, check_color; "0x..." gives an RGB colour, a
// decimal value a raw screen pixel.
struct SkinColors {
    int32_t blackColor;
    int32_t whiteColor;
    int32_t selectColor;
    int32_t validColor;
    int32_t coordColor;
    int32_t lastColor;
    int32_t hintColor;
    int32_t checkColor;
};
// The skins found under skins/, without their trailing "/".
struct SkinList {
    char* names[MAX_SKINS];
    int32_t count;
};
// Defined in skin_images.cpp.
extern SkinColors skin;
extern SkinList skins;
// The colours of skinName's skin.cfg over the defaults (skins/default's
// file standing in for a missing one).
void ReadSkinColors(const char* skinName);
// Lists skins/ anew.
void ListSkins();
void FreeSkinList();
constexpr int PIECE_IMAGES = 6;
// Image index of each piece (alphabetical by letter).
constexpr int IMAGE_BISHOP = 0, IMAGE_KING = 1, IMAGE_KNIGHT = 2, IMAGE_PAWN = 3, IMAGE_QUEEN = 4,
              IMAGE_ROOK = 5;

// Defined in skin_images.cpp.
extern Image* boardImage;
extern Image* splashImage;
extern Image* backgroundImage;
extern Image* helpImage;
extern Image* lightPieces[PIECE_IMAGES];
extern Image* darkPieces[PIECE_IMAGES];
// The background panel text is drawn over: the one blitted last.
extern Image* panelImage;
extern char loadedSkin[128];
extern const char* const lightPieceFiles[PIECE_IMAGES];
extern const char* const darkPieceFiles[PIECE_IMAGES];

// True when the image was loaded; false leaves the slot empty.
bool LoadSkinImage(Image** slot, const char* fileName);
void LoadSkinImages();
// Frees every slot and forgets the loaded skin.
void FreeSkinImages();

void DrawBoardBackground();
void DrawMenuBackground();
void DrawHelpBackground();
void DrawSplash();
void DrawPiece(int x, int y, int color, int index);

void DrawTextOnBoard(int x, int y, const char* text, uint32_t color);
void DrawGlyphOnBoard(int x, int y, uint32_t color, int ch);
void DrawTextOnPanel(int x, int y, const char* text, uint32_t color);
void DrawGlyphOnPanel(int x, int y, uint32_t color, int ch);
// Copies the rectangle x..x+w, y..y+h (inclusive) from the panel background,
// or fills it black without one.
void RestorePanelRect(int x, int y, int w, int h);

// Drawing: the 320x240 RGB565 frame, primitives with exact pixel coverage,
// the bitmap font and text layout, and image blits.
//
// Everything draws into screenPixels; Flip() hands the finished frame to the
// platform. Pixel (x, y) is screenPixels[y * 320 + x]. Colours are RGB565
// values made by MapColor. Frames and fills clamp at the right and bottom
// edges only (callers keep their origins on screen); single pixels outside
// the screen are ignored rather than written.
#pragma once

#include <cstdint>

#include "platform/image.h"
#include "platform/platform.h"

// Defined in draw.cpp.
extern uint16_t screenPixels[SCREEN_WIDTH * SCREEN_HEIGHT];

struct Font {
    int width;
    int height;
    const uint8_t* glyphs;  // height bytes per glyph, 256 glyphs
};
// Defined in draw.cpp; SelectSmallFont() fills it.
extern Font currentFont;

void SelectSmallFont();
uint32_t MapColor(int r, int g, int b);
// The 8-bit components of a pixel (low bits 0, as in screenshots).
void PixelToRgb(uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b);

void FillScreen(uint32_t color);
void DrawFrame(int x, int y, int w, int h, uint32_t color);
void FillRect(int x, int y, int w, int h, uint32_t color);
void DrawGlyph(int x, int y, uint32_t fg, uint32_t bg, int ch, int drawFg, int drawBg);
// Transparent background; every byte is one glyph.
void DrawText(int x, int y, const char* text, uint32_t color);
// Clear glyph pixels take the colour of `background` at the same screen
// position (black without an image, or outside it). Two-byte UTF-8 forms of
// Latin-1 characters draw as one glyph.
void DrawGlyphOnImage(int x, int y, uint32_t color, int ch, const Image* background);
void DrawTextOnImage(int x, int y, const char* text, uint32_t color, const Image* background);
// Pads `text` with blanks to `width` characters and cuts it there; the buffer
// must hold width + 1 bytes.
void PadText(char* text, int width);

// Blits the (sw x sh) rectangle at (sx, sy) of an image to (dx, dy),
// blending by the image's alpha; clipped to the image and the screen.
void BlitImage(const Image* image, int sx, int sy, int sw, int sh, int dx, int dy);

void Flip();

/*
 * A software renderer over one RGB565 frame buffer. Every primitive ends in PutPixel, which drops
 * writes that fall off the screen. MapColor packs colours and PixelToRgb unpacks them for
 * blending. Text goes through LayoutText, which places glyphs from currentFont and hands each
 * position to a drawing callback. DrawText and DrawTextOnImage therefore share the wrapping rules
 * but treat the background differently. Flip passes the finished buffer to the platform.
 */
#include "frontend/draw.h"

#include <cstring>

#include "frontend/font6x10.h"

uint16_t screenPixels[SCREEN_WIDTH * SCREEN_HEIGHT];
Font currentFont = {FONT_GLYPH_WIDTH, FONT_GLYPH_HEIGHT, font6x10};

static inline void PutPixel(int x, int y, uint32_t color) {
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    screenPixels[y * SCREEN_WIDTH + x] = static_cast<uint16_t>(color);
}

// The right and bottom clamp shared by frames and fills.
static void Clamp(int x, int y, int& w, int& h) {
    // Shrinks w and h so that x + w and y + h land on the last column and row. With x = 315 and w
    // = 10, w becomes 4 and the right edge is column 319.
    if (x + w >= SCREEN_WIDTH) w = SCREEN_WIDTH - 1 - x;
    if (y + h >= SCREEN_HEIGHT) h = SCREEN_HEIGHT - 1 - y;
}

// The background colour under screen pixel (x, y), from an image placed at
// the screen's top-left corner.
static uint32_t ImageColorAt(const Image* image, int x, int y) {
    // The image's alpha is ignored here: each pixel's colour is used as if it were opaque.
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0;
    const uint8_t* p = image->rgba + (size_t(y) * image->width + x) * 4;
    return MapColor(p[0], p[1], p[2]);
}

// Lays out a string: the pen moves one glyph width per character and returns
// to the start column one line lower once it reaches the right margin; the
// rest is dropped when the pen reaches the bottom margin. `decode` makes the
// two-byte UTF-8 forms of U+0080..U+00FF one character.
template <class DrawOne>
static void LayoutText(int x, int y, const char* text, bool decode, DrawOne drawOne) {
    const int w = currentFont.width;
    const int h = currentFont.height;
    int penX = x, penY = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int ch = *p;
        if (decode && (ch == 0xC2 || ch == 0xC3) && p[1]) {
            // 0xC3 sets bit 6 of the continuation byte, so C3 A9 gives 0xE9, while C2 A9 gives
            // 0xA9.
            int code = ch == 0xC2 ? p[1] : (p[1] | 0x40);
            if (code) {
                ch = code;
                ++p;
            }
        }
        // A glyph that would cross a screen edge is skipped, but the pen still advances past it.
        if (penX >= 0 && penY >= 0 && penX + w <= SCREEN_WIDTH && penY + h <= SCREEN_HEIGHT)
            drawOne(penX, penY, ch);
        penX += w;
        // With 6-pixel glyphs starting at x = 0, the wrap test is penX >= 314. Glyphs land at 0,
        // 6, ... 312, which is 53 to a line.
        if (penX >= SCREEN_WIDTH - w) {
            penX = x;
            penY += h;
        }
        // The bottom margin is one glyph *width* above the edge.
        if (penY >= SCREEN_HEIGHT - w) break;
    }
}

void SelectSmallFont() { currentFont = {FONT_GLYPH_WIDTH, FONT_GLYPH_HEIGHT, font6x10}; }

uint32_t MapColor(int r, int g, int b) {
    // Keeps the top 5, 6 and 5 bits of red, green and blue; (255, 255, 255) gives 0xFFFF.
    return ((uint32_t(r) & 0xF8) << 8) | ((uint32_t(g) & 0xFC) << 3) | (uint32_t(b) >> 3 & 0x1F);
}

void PixelToRgb(uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = uint8_t(((pixel >> 11) & 0x1F) << 3);
    *g = uint8_t(((pixel >> 5) & 0x3F) << 2);
    *b = uint8_t((pixel & 0x1F) << 3);
}

void FillScreen(uint32_t color) {
    for (uint16_t& p : screenPixels) p = static_cast<uint16_t>(color);
}

void DrawFrame(int x, int y, int w, int h, uint32_t color) {
    Clamp(x, y, w, h);
    // Edges run from x to x + w inclusive, so a frame of width w covers w + 1 columns.
    for (int i = 0; i < w; ++i) {
        PutPixel(x + i, y, color);
        PutPixel(x + i, y + h, color);
    }
    for (int i = 0; i < h; ++i) {
        PutPixel(x, y + i, color);
        PutPixel(x + w, y + i, color);
    }
}

void FillRect(int x, int y, int w, int h, uint32_t color) {
    Clamp(x, y, w, h);
    // Bounds are inclusive: FillRect(0, 0, 10, 5) fills an 11 by 6 block, matching DrawFrame's
    // outline.
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i) PutPixel(x + i, y + j, color);
}

void DrawGlyph(int x, int y, uint32_t fg, uint32_t bg, int ch, int drawFg, int drawBg) {
    // Only the low byte of ch picks the glyph, so each of the 256 codes maps to exactly one glyph.
    const uint8_t* glyph = currentFont.glyphs + (ch & 0xFF) * currentFont.height;
    for (int i = 0; i < currentFont.height; ++i) {
        for (int j = 0; j < currentFont.width; ++j) {
            // Row bytes hold the glyph right-aligned: in a 6-wide font, bit 5 is the leftmost
            // pixel.
            bool set = (glyph[i] >> (currentFont.width - 1 - j)) & 1;
            if (set && drawFg) PutPixel(x + j, y + i, fg);
            if (!set && drawBg) PutPixel(x + j, y + i, bg);
        }
    }
}

void DrawText(int x, int y, const char* text, uint32_t color) {
    LayoutText(x, y, text, false,
               [color](int px, int py, int ch) { DrawGlyph(px, py, color, 0, ch, 1, 0); });
}

void DrawGlyphOnImage(int x, int y, uint32_t color, int ch, const Image* background) {
    if (!background) {
        DrawGlyph(x, y, color, 0, ch, 1, 1);
        return;
    }
    const uint8_t* glyph = currentFont.glyphs + (ch & 0xFF) * currentFont.height;
    for (int i = 0; i < currentFont.height; ++i) {
        for (int j = 0; j < currentFont.width; ++j) {
            bool set = (glyph[i] >> (currentFont.width - 1 - j)) & 1;
            // Every pixel of the cell is written, so the glyph replaces whatever was drawn beneath
            // it with the image's colour.
            PutPixel(x + j, y + i, set ? color : ImageColorAt(background, x + j, y + i));
        }
    }
}

void DrawTextOnImage(int x, int y, const char* text, uint32_t color, const Image* background) {
    LayoutText(x, y, text, true, [color, background](int px, int py, int ch) {
        DrawGlyphOnImage(px, py, color, ch, background);
    });
}

void PadText(char* text, int width) {
    int n = static_cast<int>(std::strlen(text));
    for (int i = n; i < width; ++i) text[i] = ' ';
    // The terminator is always written at width, so a longer text is cut there.
    text[width] = 0;
}

void BlitImage(const Image* image, int sx, int sy, int sw, int sh, int dx, int dy) {
    if (!image) return;
    for (int j = 0; j < sh; ++j) {
        int iy = sy + j, y = dy + j;
        if (iy < 0 || iy >= image->height || y < 0 || y >= SCREEN_HEIGHT) continue;
        for (int i = 0; i < sw; ++i) {
            int ix = sx + i, x = dx + i;
            if (ix < 0 || ix >= image->width || x < 0 || x >= SCREEN_WIDTH) continue;
            const uint8_t* s = image->rgba + (size_t(iy) * image->width + ix) * 4;
            uint16_t& d = screenPixels[y * SCREEN_WIDTH + x];
            int a = s[3];
            // Fully transparent pixels leave the screen unchanged; fully opaque ones skip the
            // blend.
            if (a == 0) continue;
            if (a == 255) {
                d = static_cast<uint16_t>(MapColor(s[0], s[1], s[2]));
                continue;
            }
            uint8_t r, g, b;
            // The destination is read back from RGB565, so its low bits are zero before mixing.
            PixelToRgb(d, &r, &g, &b);
            // A rounded blend: with a = 128, src 255 and dst 0, it gives (32640 + 127) / 255 =
            // 128.
            auto mix = [a](int src, int dst) { return (src * a + dst * (255 - a) + 127) / 255; };
            d = static_cast<uint16_t>(MapColor(mix(s[0], r), mix(s[1], g), mix(s[2], b)));
        }
    }
}

void Flip() { PlatformPresent(screenPixels); }

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <utility>

#include "frontend/draw.h"
#include "frontend/font6x10.h"

namespace {

constexpr uint32_t INK = 0xFFFF;

// The set of screen pixels holding `color`.
std::set<std::pair<int, int>> Covered(uint32_t color) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (screenPixels[y * SCREEN_WIDTH + x] == color) out.insert({x, y});
    return out;
}

std::set<std::pair<int, int>> Outline(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> out;
    for (int x = x0; x <= x1; ++x) out.insert({x, y0}), out.insert({x, y1});
    for (int y = y0; y <= y1; ++y) out.insert({x0, y}), out.insert({x1, y});
    out.erase({x1, y1});  // the far corner is never drawn
    return out;
}

TEST(Primitives, FramesCoverTheirOutlineWithoutTheFarCornerAndClampAtTheEdges) {
    struct Case {
        int x, y, w, h;
        int x1, y1;  // the far column and row that end up covered
    } cases[] = {
        {40, 0, 30, 30, 70, 30},      // a board square: columns 40..70, rows 0..30
        {300, 10, 30, 5, 319, 15},    // clamped to end at column 319
        {40, 0, 240, 240, 280, 239},  // the board's outline ends at row 239
        {0, 230, 319, 30, 319, 239},
    };
    for (const Case& c : cases) {
        FillScreen(0);
        DrawFrame(c.x, c.y, c.w, c.h, INK);
        EXPECT_EQ(Covered(INK), Outline(c.x, c.y, c.x1, c.y1)) << c.x << "," << c.y;
    }
}

TEST(Primitives, FillsCoverBothEndsAndClampLikeFrames) {
    struct Case {
        int x, y, w, h, x1, y1;
    } cases[] = {{40, 0, 30, 30, 70, 30}, {300, 200, 30, 60, 319, 239}, {5, 5, 0, 0, 5, 5}};
    for (const Case& c : cases) {
        FillScreen(0);
        FillRect(c.x, c.y, c.w, c.h, INK);
        std::set<std::pair<int, int>> want;
        for (int y = c.y; y <= c.y1; ++y)
            for (int x = c.x; x <= c.x1; ++x) want.insert({x, y});
        EXPECT_EQ(Covered(INK), want);
    }
}

TEST(Font, HoldsTheLatinOneGlyphsInTheStoredLayout) {
    const uint8_t a[10] = {0x00, 0x08, 0x14, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x00, 0x00};
    const uint8_t zero[10] = {0x00, 0x08, 0x14, 0x22, 0x22, 0x22, 0x14, 0x08, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(font6x10 + 'A' * 10, a, 10));
    EXPECT_EQ(0, std::memcmp(font6x10 + '0' * 10, zero, 10));
    int withPixels = 0;
    for (int c = 0; c < 256; ++c) {
        int bits = 0;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(font6x10[c * 10 + i] & 0xC0, 0) << c;
            bits |= font6x10[c * 10 + i];
        }
        withPixels += bits != 0;
        if (c >= 127 && c < 160) {
            EXPECT_EQ(bits, 0) << c;
        }
    }
    EXPECT_EQ(withPixels, 221);
    // e acute differs from plain e.
    EXPECT_NE(0, std::memcmp(font6x10 + 0xE9 * 10, font6x10 + 'e' * 10, 10));
}

TEST(Text, GlyphsWriteSetBitsAndOptionallyTheBackground) {
    FillScreen(1);
    DrawGlyph(10, 20, INK, 2, 'A', 1, 0);
    // Row 5 of A is 0x3E: bit 5 (column 0) to bit 1 (column 4) set, column 5 clear.
    for (int j = 0; j <= 4; ++j) EXPECT_EQ(screenPixels[25 * SCREEN_WIDTH + 10 + j], INK);
    EXPECT_EQ(screenPixels[25 * SCREEN_WIDTH + 15], 1);
    DrawGlyph(10, 20, INK, 2, 'A', 0, 1);
    EXPECT_EQ(screenPixels[25 * SCREEN_WIDTH + 15], 2);
    EXPECT_EQ(screenPixels[25 * SCREEN_WIDTH + 14], INK);
}

TEST(Text, WrapsAtTheRightMarginAndDropsPastTheBottomMargin) {
    FillScreen(0);
    // From x = 296 the glyphs land at 296, 302, 308; the pen then reaches 314
    // and returns to 296 one line lower.
    DrawText(296, 0, "HHHHH", INK);
    auto covered = Covered(INK);
    auto inCell = [&](int cx, int cy) {
        for (auto [x, y] : covered)
            if (x >= cx && x < cx + 6 && y >= cy && y < cy + 10) return true;
        return false;
    };
    EXPECT_TRUE(inCell(308, 0));
    EXPECT_FALSE(inCell(314, 0));
    EXPECT_TRUE(inCell(296, 10));
    EXPECT_TRUE(inCell(302, 10));

    // A line starting at y 224 wraps to 234, which is past the margin: dropped.
    FillScreen(0);
    DrawText(296, 224, "HHHH", INK);
    for (auto [x, y] : Covered(INK)) EXPECT_LT(y, 234);
    EXPECT_FALSE(Covered(INK).empty());
}

TEST(Text, TwoByteLatinOneFormsDrawOneGlyphOverImages) {
    uint16_t single[SCREEN_WIDTH * SCREEN_HEIGHT];
    FillScreen(0);
    DrawTextOnImage(0, 0, "\xE9t\xE9", INK, nullptr);
    std::memcpy(single, screenPixels, sizeof single);
    FillScreen(0);
    DrawTextOnImage(0, 0, "\xC3\xA9t\xC3\xA9", INK, nullptr);
    EXPECT_EQ(0, std::memcmp(single, screenPixels, sizeof single));

    // 0xC2 b draws glyph b; plain text draws every byte.
    FillScreen(0);
    DrawTextOnImage(0, 0, "\xC2\xB0", INK, nullptr);
    std::memcpy(single, screenPixels, sizeof single);
    FillScreen(0);
    DrawGlyph(0, 0, INK, 0, 0xB0, 1, 1);
    EXPECT_EQ(0, std::memcmp(single, screenPixels, sizeof single));
    FillScreen(0);
    DrawText(0, 0, "\xC2\xB0", INK);
    bool secondCell = false;
    for (auto [x, y] : Covered(INK)) secondCell |= x >= 6;
    EXPECT_TRUE(secondCell);

    // A lead byte at the very end draws itself and stops there.
    FillScreen(0);
    DrawTextOnImage(0, 0, "\xC3", INK, nullptr);
    std::memcpy(single, screenPixels, sizeof single);
    FillScreen(0);
    DrawGlyph(0, 0, INK, 0, 0xC3, 1, 1);
    EXPECT_EQ(0, std::memcmp(single, screenPixels, sizeof single));
}

TEST(Text, ClearPixelsOverAnImageTakeTheImageColourAndBlackOutsideIt) {
    // A 4x4 picture, smaller than the screen.
    uint8_t rgba[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
        rgba[i * 4] = 255;
        rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0;
        rgba[i * 4 + 3] = 255;
    }
    Image image{4, 4, rgba};
    FillScreen(INK);
    DrawGlyphOnImage(0, 0, 0x1234, ' ', &image);
    EXPECT_EQ(screenPixels[0], MapColor(255, 0, 0));
    EXPECT_EQ(screenPixels[3 * SCREEN_WIDTH + 3], MapColor(255, 0, 0));
    EXPECT_EQ(screenPixels[5], 0);  // beyond the picture
    EXPECT_EQ(screenPixels[9 * SCREEN_WIDTH + 5], 0);
}

TEST(Text, PadTextFillsAndCuts) {
    char text[16] = "abc";
    PadText(text, 6);
    EXPECT_STREQ(text, "abc   ");
    std::strcpy(text, "abcdefghij");
    PadText(text, 4);
    EXPECT_STREQ(text, "abcd");
}

TEST(Colour, MapsToRgb565AndBack) {
    EXPECT_EQ(MapColor(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(MapColor(255, 0, 0), 0xF800u);
    uint8_t r, g, b;
    PixelToRgb(0xFFFF, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{248, 252, 248}));
}

TEST(Blit, BlendsByAlphaAndClipsToTheScreen) {
    uint8_t rgba[2 * 1 * 4] = {255, 255, 255, 128, 255, 255, 255, 0};
    Image image{2, 1, rgba};
    FillScreen(0);
    BlitImage(&image, 0, 0, 2, 1, 318, 239);
    uint8_t r, g, b;
    PixelToRgb(screenPixels[239 * SCREEN_WIDTH + 318], &r, &g, &b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(screenPixels[239 * SCREEN_WIDTH + 319], 0);  // fully transparent
    BlitImage(&image, 0, 0, 2, 1, 319, 239);               // half off screen: no write past it
    BlitImage(&image, 0, 0, 29, 29, -1, -1);               // source larger than the image
}

}  // namespace

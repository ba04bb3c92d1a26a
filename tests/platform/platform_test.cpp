/*
 * Checks the platform layer's helpers against libpng and fixed numbers: loading and writing
 * images, sizing the window and placing the picture in it, mapping window pixels back to screen
 * pixels, and turning desktop keys into buttons, text or quit. Image tests write per-process
 * temporary files, load them back through LoadImage and remove them after each case. The scale
 * tests check each result against a table and also against the rule that the next larger scale
 * would not fit. The key test replays each case's presses and releases through one
 * DesktopKeyboard, so earlier steps of a case shape later ones.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/platform.h"
#include "platform/desktop_keys.h"
#include "platform/window_scale.h"

namespace {

std::string TempPath(const char* name) {
    // The process id keeps two test processes running at once from using the same file names.
    return std::string("/tmp/kestrel_platform_") + std::to_string(getpid()) + "_" + name;
}

// A 2x1 palette PNG whose second entry is transparent (tRNS).
void WritePalettePng(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
    png_set_PLTE(png, info, palette, 2);
    // Alpha 0 on palette entry 1 makes the second pixel fully transparent; entry 0 stays opaque.
    png_byte alpha[2] = {255, 0};
    png_set_tRNS(png, info, alpha, 2, nullptr);
    png_write_info(png, info);
    // Each byte is a palette index: pixel 0 uses entry 0, pixel 1 uses entry 1.
    png_byte row[2] = {0, 1};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST(Images, AnyPngFormatLoadsAsStraightRgba) {
    std::string rgb = TempPath("rgb.png"), rgba = TempPath("rgba.png"), pal = TempPath("pal.png");
    // RGB input has no alpha, so loading must add 255 to each pixel: 1,2,3 becomes 1,2,3,255.
    const uint8_t rgbPixels[6] = {1, 2, 3, 250, 251, 252};
    // The colour bytes 9,8,7 must survive alpha 0 and 40,50,60 must survive alpha 128, which
    // premultiplying would change: the loader keeps straight alpha.
    const uint8_t rgbaPixels[8] = {9, 8, 7, 0, 40, 50, 60, 128};
    ASSERT_TRUE(WritePng(rgb.c_str(), 2, 1, 3, rgbPixels));
    ASSERT_TRUE(WritePng(rgba.c_str(), 2, 1, 4, rgbaPixels));
    WritePalettePng(pal);
    struct Case {
        std::string path;
        std::vector<int> want;
    } cases[] = {
        {rgb, {1, 2, 3, 255, 250, 251, 252, 255}},
        {rgba, {9, 8, 7, 0, 40, 50, 60, 128}},
        {pal, {10, 20, 30, 255, -1, -1, -1, 0}},  // colour of a transparent pixel: any
    };
    for (const Case& c : cases) {
        Image* image = LoadImage(c.path.c_str());
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 1);
        for (int i = 0; i < 8; ++i) {
            // A negative expectation marks a byte the case leaves unchecked.
            if (c.want[i] < 0) continue;
            EXPECT_EQ(image->rgba[i], c.want[i]) << c.path << " byte " << i;
        }
        FreeImage(image);
        std::remove(c.path.c_str());
    }
}

TEST(Images, MissingOrBrokenFilesGiveNoImage) {
    std::string broken = TempPath("broken.png");
    FILE* f = std::fopen(broken.c_str(), "wb");
    // The PNG signature followed by junk: the file looks like a PNG but has no valid chunks, so
    // loading must give no image.
    std::fputs("\x89PNG\r\n\x1a\n truncated", f);
    std::fclose(f);
    EXPECT_EQ(LoadImage(broken.c_str()), nullptr);
    EXPECT_EQ(LoadImage("/nonexistent/board.png"), nullptr);
    // A path in a directory that does not exist must make WritePng report failure.
    EXPECT_FALSE(WritePng("/nonexistent/x.png", 1, 1, 3, reinterpret_cast<const uint8_t*>("abc")));
    std::remove(broken.c_str());
}

TEST(WindowScale, TheWindowTakesTheLargestScaleThatFitsWithItsFrame) {
    struct Case {
        int width, height, scale;
    } cases[] = {
        {320, 240, 1},                    // smaller than the screen with a frame: still 1
        {640, 480, 1},                    // 2x (480 high) leaves no room for a title bar
        {800, 600, 2},   {1024, 768, 2},  // 3x is 720 high: no room for the frame
        {1280, 1024, 3}, {1920, 1080, 4},         {2560, 1440, 5},  // no longer held at 4
        {3840, 2160, 8}, {7680, 4320, MAX_SCALE}, {1920, 400, 1},   // the height decides
        {0, 0, 1},
    };
    for (const Case& c : cases) {
        int k = FitScale(c.width, c.height);
        EXPECT_EQ(k, c.scale) << c.width << "x" << c.height;
        // Fit is only checked above scale 1, since 1 is the floor even where the screen and frame
        // are larger than the display, as in the 320x240 case.
        if (k > 1 && c.width && c.height) {
            EXPECT_LE(k * SCREEN_WIDTH + WINDOW_FRAME_WIDTH, c.width);
            EXPECT_LE(k * SCREEN_HEIGHT + WINDOW_FRAME_HEIGHT, c.height);
        }
        // Unless capped at MAX_SCALE, one more step must overflow the width or the height: for
        // 1024x768, scale 3 needs 720 rows plus the frame.
        if (k < MAX_SCALE) {
            EXPECT_TRUE((k + 1) * SCREEN_WIDTH + WINDOW_FRAME_WIDTH > c.width ||
                        (k + 1) * SCREEN_HEIGHT + WINDOW_FRAME_HEIGHT > c.height)
                << c.width << "x" << c.height;
        }
    }
}

TEST(WindowScale, ThePictureTakesTheLargestWholeFactorCentredOnBlack) {
    struct Case {
        int width, height;
        PictureRect want;
    } cases[] = {
        {320, 240, {0, 0, 1}},     {640, 480, {0, 0, 2}},      {1000, 700, {180, 110, 2}},
        {1280, 1024, {0, 32, 4}},  {1920, 1080, {320, 60, 4}}, {3000, 300, {1340, 30, 1}},
        {639, 479, {159, 119, 1}}, {200, 100, {0, 0, 1}},      {0, 0, {0, 0, 1}},
    };
    // The picture is the screen times the largest whole factor that fits, centred with integer
    // halving. For 1000x700, scale 2 gives 640x480 and offsets (1000-640)/2=180, (700-480)/2=110;
    // for 1280x1024, scale 4 gives 960 rows and y=32; 639x479 only fits scale 1, so
    // x=(639-320)/2=159; 200x100 keeps scale 1 at 0,0 rather than going negative.
    for (const Case& c : cases) {
        PictureRect got = FitPicture(c.width, c.height);
        EXPECT_EQ(got.x, c.want.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.want.y) << c.width << "x" << c.height;
        EXPECT_EQ(got.scale, c.want.scale) << c.width << "x" << c.height;
    }
}

TEST(WindowScale, WindowPixelsMapBackThroughThePicturesPlace) {
    const PictureRect picture = FitPicture(1000, 700);  // 640x480 at 180,110
    struct Case {
        int wx, wy, x, y;
    } cases[] = {
        {180, 110, 0, 0},     {181, 111, 0, 0},     {182, 112, 1, 1},
        {819, 589, 319, 239}, {820, 590, 320, 240},  // past the picture: in the border
        {179, 109, -1, -1},                          // left of and above it
        {0, 0, -90, -55},     {999, 699, 409, 294},
    };
    // The mapping is (window - offset) / scale rounded down: 181-180=1 gives 0, 179-180=-1 gives
    // -1 rather than 0, 0-180 gives -90, and 999-180=819 gives 409, so points outside the picture
    // map outside the screen.
    for (const Case& c : cases) {
        int x = 0, y = 0;
        WindowToScreen(picture, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
}

// The desktop keyboard's rules, as both SDL platforms apply them.
TEST(DesktopKeys, TextInputChordAndQuit) {
    // The fields, as the cases use them: button number (-1 for none), typed character (0 for
    // none), chord bit, and whether the key is Ctrl+Q.
    const DesktopKey tab = {9, 0, CHORD_KEYBOARD, false}, four = {4, '4', CHORD_4, false},
                     five = {5, '5', CHORD_5, false}, a = {0, 'a', 0, false},
                     ctrlQ = {-1, 0, 0, true}, z = {-1, 'z', 0, false};
    struct Step {
        const DesktopKey* key;
        bool down;
        int type, value;
    };
    struct Case {
        const char* what;
        bool textInput;
        std::vector<Step> steps;
    } cases[] = {
        {"a button without text input",
         false,
         {{&a, true, EVENT_BUTTON_DOWN, 0}, {&a, false, EVENT_BUTTON_UP, 0}}},
        {"a key without a button", false, {{&z, true, EVENT_OTHER, 0}}},
        {"typed while text input is on; the release still releases",
         true,
         {{&a, true, EVENT_TEXT, 'a'},
          {&a, false, EVENT_BUTTON_UP, 0},
          {&z, true, EVENT_TEXT, 'z'}}},
        {"with Tab held digits are buttons",
         true,
         {{&tab, true, EVENT_BUTTON_DOWN, 9}, {&four, true, EVENT_BUTTON_DOWN, 4}}},
        {"the chord, Tab first, while typing",
         true,
         {{&tab, true, EVENT_BUTTON_DOWN, 9},
          {&four, true, EVENT_BUTTON_DOWN, 4},
          {&five, true, EVENT_QUIT, 0}}},
        {"the chord in any order",
         false,
         {{&five, true, EVENT_BUTTON_DOWN, 5},
          {&four, true, EVENT_BUTTON_DOWN, 4},
          {&tab, true, EVENT_QUIT, 0}}},
        {"a released key is out of the chord",
         false,
         {{&tab, true, EVENT_BUTTON_DOWN, 9},
          {&four, true, EVENT_BUTTON_DOWN, 4},
          {&four, false, EVENT_BUTTON_UP, 4},
          {&five, true, EVENT_BUTTON_DOWN, 5}}},
        {"Tab released: digits type again",
         true,
         {{&tab, true, EVENT_BUTTON_DOWN, 9},
          {&tab, false, EVENT_BUTTON_UP, 9},
          {&four, true, EVENT_TEXT, '4'}}},
        {"Ctrl+Q, typing or not", true, {{&ctrlQ, true, EVENT_QUIT, 0}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh keyboard, with text input on or off as the case says.
        DesktopKeyboard keyboard = {0, c.textInput};
        for (const Step& step : c.steps) {
            PlatformEvent e = KeyboardEvent(&keyboard, *step.key, step.down);
            EXPECT_EQ(e.type, step.type) << c.what;
            // Quit and other events carry no button to compare.
            if (step.type != EVENT_OTHER && step.type != EVENT_QUIT) {
                EXPECT_EQ(e.button, step.value) << c.what;
            }
        }
    }
    // Tab, not k, makes the chord, though both are the keyboard button.
    EXPECT_EQ(ChordKey('\t') | ChordKey('4') | ChordKey('5'), CHORD_ALL);
    // Only Tab, 4 and 5 carry chord bits; other keys, even ones on the same buttons, give none.
    EXPECT_EQ(ChordKey('k') | ChordKey('3') | ChordKey('h'), 0u);
    const char typed[] = "azAZ09-_.\b\r";
    // Accepted characters come back unchanged, Backspace and Return included; refused ones, such
    // as 0xe9 and 0 itself, give 0.
    for (const char* c = typed; *c; ++c) EXPECT_EQ(FileNameCharacter(*c), *c) << *c;
    const int refused[] = {' ', '/', '\\', '*', ':', 0x7f, 0xe9, '\n', '\t', 0};
    for (int c : refused) EXPECT_EQ(FileNameCharacter(c), 0) << c;
}

}  // namespace

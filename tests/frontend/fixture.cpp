/*
 * Test support for the front end: each test gets a fresh temporary run folder, which a Google Test
 * listener removes when the test ends unless it failed, and generated skin pictures and text files
 * are written into it. StartGame then brings up the in-memory platform, engine and settings from
 * whatever folder is current, so MakeRunFolder and any files must come first. RunScreen,
 * RunScreensDownTo and RunLoopUntil turn the main loop until a screen depth or the quit flag is
 * reached. PieceAt and PixelAt read back what the game shows.
 */
#include "tests/frontend/fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "frontend/draw.h"
#include "frontend/game_screen.h"
#include "frontend/input.h"
#include "frontend/main_loop.h"
#include "frontend/board_view.h"
#include "frontend/game_folders.h"
#include "frontend/model/game.h"
#include "frontend/model/settings.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"
#include "platform/image.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "position/notation.h"
#include "position/position.h"
#include "position/tables.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "tests/support/test_helpers.h"

namespace {

// Removes the run folders a test made once it has ended, after returning to
// the folder the test program started in. A failed test's folders stay, and
// are named, for the pictures and files it left there.
class RunFolderCleaner : public ::testing::EmptyTestEventListener {
   public:
    // Home is taken only for a test's first folder, so a second folder made from inside the first
    // still returns the test to where it started.
    void Made(const std::string& folder) {
        if (made.empty() && home.empty()) home = std::filesystem::current_path();
        made.push_back(folder);
    }

   private:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        // A test that made no folder keeps its working folder.
        if (made.empty()) return;
        std::error_code ignored;
        // Leaves the folders before removing them; errors are ignored so a vanished home cannot
        // throw from the listener.
        std::filesystem::current_path(home, ignored);
        for (const std::string& folder : made) {
            if (test.result()->Failed())
                std::printf("run folder kept: %s\n", folder.c_str());
            else
                std::filesystem::remove_all(folder, ignored);
        }
        // Cleared so the next test records its own home and folders.
        made.clear();
        home.clear();
    }

    std::vector<std::string> made;
    std::filesystem::path home;
};

RunFolderCleaner& Cleaner() {
    // Google Test owns and deletes the listener it is given.
    static RunFolderCleaner* cleaner = [] {
        auto* listener = new RunFolderCleaner;
        ::testing::UnitTest::GetInstance()->listeners().Append(listener);
        return listener;
    }();
    return *cleaner;
}

}  // namespace

std::string MakeRunFolder() {
    // mkdtemp rewrites the six X's in place, so the template must be a writable array.
    char dir[] = "/tmp/kestrel_test_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    // Registered before chdir, so the recorded home is the folder the test was in.
    Cleaner().Made(dir);
    if (chdir(dir) != 0) std::abort();
    return dir;
}

void WriteSolidPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    WritePng(path.c_str(), w, h, 4, pixels.data());
}

static void WritePiece(const std::string& path, bool dark, int index) {
    const int n = PIECE_IMAGE_SIZE;
    std::vector<uint8_t> pixels(n * n * 4, 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Squared distance from (14,14): within 9 pixels an opaque disc, out to 11 a rim at
            // alpha 128, beyond that fully transparent.
            int d2 = (x - 14) * (x - 14) + (y - 14) * (y - 14);
            uint8_t* p = &pixels[(y * n + x) * 4];
            if (d2 <= 81) {
                p[0] = p[1] = p[2] = dark ? 30 : 245;
                p[3] = 255;
            } else if (d2 <= 121) {
                p[0] = p[1] = p[2] = dark ? 0 : 60;
                p[3] = 128;
            }
        }
    }
    // Puts index + 1 red pixels on row 14, every second column from 8: index 2 marks columns 8, 10
    // and 12, all inside the disc, so they stay opaque.
    for (int k = 0; k <= index; ++k) {
        uint8_t* p = &pixels[(14 * n + 8 + 2 * k) * 4];
        p[0] = 220;
        p[1] = p[2] = 0;
    }
    WritePng(path.c_str(), n, n, 4, pixels.data());
}

void WriteSkin(const std::string& skin, bool withBoard) {
    std::string dir = "skins/" + skin;
    mkdir("skins", 0755);
    mkdir(dir.c_str(), 0755);
    if (withBoard) {
        // A board picture with a gradient, so text drawn over it shows which
        // background pixel it restored.
        std::vector<uint8_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT * 3);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                uint8_t* p = &pixels[(y * SCREEN_WIDTH + x) * 3];
                // Red runs from 0 at column 0 to 255 at column 319, blue likewise down the rows;
                // column 160 gives 160*255/319 = 127.
                p[0] = uint8_t(x * 255 / 319);
                p[1] = 64;
                p[2] = uint8_t(y * 255 / 239);
            }
        WritePng((dir + "/board.png").c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, 3, pixels.data());
    }
    for (int i = 0; i < PIECE_IMAGES; ++i) {
        WritePiece(dir + "/" + lightPieceFiles[i], false, i);
        WritePiece(dir + "/" + darkPieceFiles[i], true, i);
    }
}

void WriteTextFile(const std::string& path, const std::string& text) {
    // Binary mode writes the bytes as given, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void StartGame(uint32_t startMs) {
    UseMemoryPlatform(startMs);
    ResetInput();
    // Images and the skin list from an earlier StartGame are dropped, so they are read again from
    // this run folder.
    FreeSkinImages();
    FreeSkinList();
    char cwd[FOLDER_PATH_SIZE];
    if (!getcwd(cwd, sizeof cwd)) std::abort();
    // The run folder is the working folder at this moment.
    SetRunFolder(cwd);
    PlatformOpen();
    SelectSmallFont();
    StartEngine();
    InstallGameHooks();
    LoadSettings();
    // The screens start on the game itself, without the splash and the menu
    // the program opens over it.
    ResetMainLoop();
}

bool RunScreensDownTo(int depth) {
    while (!quitRequested && ScreenDepth() > depth) MainLoopTurn();
    // Checked again because the loop also stops on quitRequested; only when the depth was not
    // reached are the screens above closed.
    if (ScreenDepth() <= depth) return true;
    // Out of time: the screens go, as a blocking dialog returned on quit.
    CloseScreensAbove(depth);
    return false;
}

bool RunScreen(void (*open)()) {
    // The depth is taken before opening, so the wait covers the new screen and any screen it opens
    // on top.
    const int below = ScreenDepth();
    open();
    return RunScreensDownTo(below);
}

bool PlayTyped(const char* text) {
    const MoveListEntry* entry = ParseMove(text);
    // Text that does not parse gives null and false without touching the game.
    return entry && PlayPersonMove(entry->move, PlatformTicks()) == MoveVerdict::PLAYED;
}

void RunLoopUntil(uint32_t untilMs) {
    MemoryDeadline(untilMs);
    while (!quitRequested) MainLoopTurn();
    // The flag and the deadline are reset so the test's next loop runs again.
    quitRequested = 0;
    MemoryDeadline(0);
}

void PixelAt(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) {
    PixelToRgb(screenPixels[y * SCREEN_WIDTH + x], r, g, b);
}

char PieceAt(int col, int row) {
    int color, index;
    if (!SquarePiece(col, row, &color, &index)) return '.';
    // The letter comes from the index, upper-cased for White: index 1 gives 'k', and 'K' for a
    // white piece.
    char c = "bknpqr"[index];
    return color == WHITE ? char(c - 'a' + 'A') : c;
}

/*
 * Saves the screen as a PNG under the lowest unused number in the run folder's scr/ subfolder, and
 * reports the outcome on the message strip. TakeScreenshot creates the folder, picks the number
 * with FreeScreenshotNumber and writes through an atomic file in WritePngScreen.
 */
#include "frontend/screenshot.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "frontend/draw.h"
#include "frontend/message_strip.h"
#include "frontend/game_folders.h"
#include "platform/image.h"
#include "records/atomic_file.h"

bool WritePngScreen(const char* path) {
    // Static, so one frame of RGB bytes is kept off the stack; every call reuses the same buffer.
    static uint8_t rgb[SCREEN_WIDTH * SCREEN_HEIGHT * 3];
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
        PixelToRgb(screenPixels[i], &rgb[3 * i], &rgb[3 * i + 1], &rgb[3 * i + 2]);
    AtomicFile out;
    if (!OpenAtomicFile(out, path, WriteMode::REPLACE)) return false;
    if (!WritePng(out.temporary, SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb)) {
        AbandonAtomicFile(out);
        return false;
    }
    return CommitAtomicFile(out);
}

static void ShotPath(char* out, int size, int number) {
    std::snprintf(out, size, "%s/scr/screenshot_%d.png", RunFolder(), number);
}

int FreeScreenshotNumber() {
    char path[FOLDER_PATH_SIZE * 2 + 32];
    struct stat st;
    int number = 0;
    for (; number <= SCREENSHOT_NUMBER_MAX; ++number) {
        ShotPath(path, sizeof path, number);
        // Any lstat failure counts as free, so the first number with no entry is taken; lstat does
        // not follow links, so a symlink still counts as taken.
        if (lstat(path, &st) != 0) break;
    }
    // When every number from 0 to SCREENSHOT_NUMBER_MAX exists, the loop ends at MAX+1 and -1 is
    // returned.
    return number <= SCREENSHOT_NUMBER_MAX ? number : -1;
}

bool TakeScreenshot(char* name) {
    name[0] = 0;
    char folder[FOLDER_PATH_SIZE * 2 + 8], path[FOLDER_PATH_SIZE * 2 + 32];
    std::snprintf(folder, sizeof folder, "%s/scr", RunFolder());
    mkdir(folder, 0755);  // an existing folder is fine
    const int number = FreeScreenshotNumber();
    bool written = false;
    if (number >= 0) {
        ShotPath(path, sizeof path, number);
        written = WritePngScreen(path);
    }
    if (written) {
        std::snprintf(name, SCREENSHOT_NAME_SIZE, "screenshot_%d.png", number);
        ShowStripMessage("Screenshot saved: %s", name);
        FreeScreenshotNumber();
    } else {
        ShowStripMessage("Can't save the screenshot !");
    }
    return written;
}

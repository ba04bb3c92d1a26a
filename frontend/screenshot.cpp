#include "frontend/screenshot.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "frontend/draw.h"
#include "frontend/settings.h"
#include "platform/image.h"

bool WritePngScreen(const char* path) {
    static uint8_t rgb[SCREEN_WIDTH * SCREEN_HEIGHT * 3];
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
        PixelToRgb(screenPixels[i], &rgb[3 * i], &rgb[3 * i + 1], &rgb[3 * i + 2]);
    char temp[1024];
    if (std::snprintf(temp, sizeof temp, "%s.tmp", path) >= int(sizeof temp)) return false;
    if (!WritePng(temp, SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb) || std::rename(temp, path) != 0) {
        std::remove(temp);
        return false;
    }
    return true;
}

void TakeScreenshot() {
    char folder[UI_TEXT_SIZE + 8], path[UI_TEXT_SIZE + 32];
    std::snprintf(folder, sizeof folder, "%s/scr", ui.startDir);
    std::snprintf(path, sizeof path, "%s/screenshot_%d.png", folder, ui.screenshotCounter);
    if (++ui.screenshotCounter >= SCREENSHOT_SLOTS) ui.screenshotCounter = 0;
    mkdir(folder, 0755);  // an existing folder is fine
    WritePngScreen(path);
}

// kestrel: the chess game on the handheld's screen, or in a desktop window.
//   kestrel [--scale N] [--fullscreen]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/game_folders.h"
#include "frontend/main_loop.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"

// Prints the usage to out and gives the exit status: 0 when asked for with --help, 2 when printed
// for a bad argument.
static int Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: kestrel [--scale N] [--fullscreen]\n"
                 "  --scale N     show the 320x240 screen N times larger (1 to %d; default:\n"
                 "                what fits the desktop)\n"
                 "  --fullscreen  start full screen (F11 switches; the SDL2 build)\n"
                 "Keys: arrows move, Return/Space/x select (X), b select (B), a/Backspace take\n"
                 "back (A), 3 pause/resume the computer, 4 status panel and move list, 5/h\n"
                 "hint, PageUp/PageDown a half-move back/forward, Home/End the game's start/end,\n"
                 "f turn the board, Escape/m menu, Tab/k keyboard, keypad 7 9 1 3 diagonals,\n"
                 "Ctrl+Q (or Ctrl-C) quit, F11 full screen. The mouse is the stylus.\n"
                 "Run in a folder that holds skins/ (or with the program beside skins/), it\n"
                 "keeps kestrel.cfg, save/ and scr/ there; installed, it reads its pictures\n"
                 "from <prefix>/share/games/kestrel and keeps them in $XDG_DATA_HOME/kestrel\n"
                 "(~/.local/share/kestrel).\n",
                 MAX_SCALE);
    return out == stdout ? 0 : 2;
}

int main(int argc, char** argv) {
    // Stays 0 unless --scale gives a size, and is passed to UseSdlPlatform as it is.
    int scale = 0;
    bool fullScreen = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return Usage(stdout);
        if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            // The whole argument must be a number in range: "3x" stops at the x and "0" is below
            // 1, and both end with status 2.
            if (*end || n < 1 || n > MAX_SCALE) {
                std::fprintf(stderr, "kestrel: --scale takes a whole number from 1 to %d\n",
                             MAX_SCALE);
                return 2;
            }
            scale = int(n);
            continue;
        }
        if (!std::strcmp(argv[i], "--fullscreen")) {
            if (!SdlCanGoFullScreen()) {
                std::fprintf(stderr, "kestrel: --fullscreen needs the SDL2 build of the game\n");
                return 2;
            }
            fullScreen = true;
            continue;
        }
        // Any argument not matched above, --scale as the last argument among them, prints the
        // usage to standard error with status 2.
        return Usage(stderr);
    }
    const char* display = std::getenv("DISPLAY");
    // Away from the handheld, a window needs a DISPLAY that is set and not empty, unless
    // SDL_VIDEODRIVER is set; otherwise the program ends with status 1.
    if (!OnHandheld() && (!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "kestrel: no display to open a window on (DISPLAY is not set or empty); "
                     "for the engine alone, with text commands, run kestrel-engine\n");
        return 1;
    }
    // Failing to set up the folders ends with status 1 before any window opens.
    if (!SetUpGameFolders()) return 1;
    UseSdlPlatform(scale, fullScreen);
    // Because it is registered here, OnExit also runs when Quit ends the program through
    // std::exit.
    std::atexit(OnExit);
    RunFrontEnd();
    return 0;
}

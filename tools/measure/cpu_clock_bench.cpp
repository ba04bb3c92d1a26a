// kestrel-clock-bench: the game's own CPU vs CPU games under the menu's time
// controls, on the in-memory platform with a clock that follows the
// machine's, so the front end's whole turn (searches, drawing, the resume
// file, the loop's polling) is charged to the clocks as in a real window.
// Prints each game's result and the lowest clock each side reached.
//
//   kestrel-clock-bench [GAMES] [CONTROL...]     (run from the source tree)
//   defaults: 1 game each of 1+0 and 3+2
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/lifecycle.h"
#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/main_loop.h"
#include "frontend/model/game.h"
#include "frontend/model/settings.h"
#include "frontend/input.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"

namespace {

struct GameFigures {
    const char* result;
    const char* reason;
    int plies;
    int32_t lowest[2];
    double seconds;
};

GameFigures PlayOne(int control, uint32_t seed) {
    UseMemoryPlatform(1000 + seed);
    MemoryRealTime(true);
    ResetInput();
    PlatformOpen();
    SelectSmallFont();
    InstallGameHooks();
    LoadSettings();
    settings.gameMode = MODE_CPU_CPU;
    settings.timeControl = control;
    settings.searchThreads = 1;
    // The book varies the games.
    settings.book = 1;
    ApplySettingsToEngine(settings);
    StartNewGameModel(PlatformTicks());
    ResetMainLoop();
    GameFigures f = {"*", "", 0, {ControlMs(), ControlMs()}, 0};
    const uint32_t start = PlatformTicks();
    // Long enough for any game at these controls.
    const uint32_t limit = uint32_t(ControlMs()) * 4 + 600u * uint32_t(IncrementMs() + 1000);
    while (!ShownOver() && PlatformTicks() - start < limit && game.length < 600) {
        MainLoopTurn();
        for (int side : {WHITE, BLACK}) {
            const int32_t left = ClockRemaining(side);
            if (left < f.lowest[side]) f.lowest[side] = left;
        }
    }
    f.result = ResultToken(game.result.outcome);
    f.reason = game.result.reason ? game.result.reason : "unfinished";
    f.plies = game.length;
    f.seconds = (PlatformTicks() - start) / 1000.0;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int games = 1;
    std::vector<int> controls;
    for (int i = 1; i < argc; ++i) {
        const int c = ParseTimeControl(argv[i]);
        if (c != TIME_CONTROL_OFF) {
            controls.push_back(c);
        } else if (std::atoi(argv[i]) > 0) {
            games = std::atoi(argv[i]);
        } else {
            std::fprintf(stderr, "usage: kestrel-clock-bench [GAMES] [CONTROL...] (1+0 3+2 ...)\n");
            return 2;
        }
    }
    if (controls.empty()) controls = {ParseTimeControl("1+0"), ParseTimeControl("3+2")};
    if (access("skins/default/board.png", R_OK) != 0) {
        std::fprintf(stderr, "kestrel-clock-bench: run it from the source tree (skins/ missing)\n");
        return 1;
    }
    char cwd[512];
    SetRunFolder(getcwd(cwd, sizeof cwd));
    EngineStart();
    std::printf("%-6s %4s %-8s %-26s %6s %9s %9s %8s\n", "clock", "game", "result", "how", "moves",
                "low White", "low Black", "seconds");
    int lostOnTime = 0;
    for (int c : controls) {
        for (int g = 0; g < games; ++g) {
            const GameFigures f = PlayOne(c, uint32_t(g) * 7919u);
            if (std::strstr(f.reason, "on time")) ++lostOnTime;
            std::printf("%-6s %4d %-8s %-26s %6d %8.1fs %8.1fs %8.1f\n", timeControls[c].name,
                        g + 1, f.result, f.reason, (f.plies + 1) / 2, f.lowest[WHITE] / 1000.0,
                        f.lowest[BLACK] / 1000.0, f.seconds);
            std::fflush(stdout);
        }
    }
    std::printf("lost on time: %d\n", lostOnTime);
    return lostOnTime ? 1 : 0;
}

// EPD/FEN set-up on arbitrary text; a position that passes the board check
// must then survive move generation, notation and EPD output.
#include <cstdint>
#include <cstring>

#include "commands/lifecycle.h"
#include "fuzz_common.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "records/epd.h"
#include "records/epdfile.h"
#include "search/game_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStartEngine();
    char text[512];
    size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(text, data, n);
    text[n] = 0;
    NewGame();
    if (SetupFromEpd(text) != 0 || !CheckPosition()) return 0;
    ClearGameState();
    int legal = GenerateLegalMoves(1);
    for (int i = 0; i < legal; ++i) MoveToSan(moveListStart[1][i].move, 1);
    WriteEpdPosition("out.epd");
    return 0;
}

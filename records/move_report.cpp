#include "records/move_report.h"

#include <cstdio>

#include "position/hooks.h"
#include "position/notation.h"

MoveListEntry* ParseMoveReporting(const char* text) {
    // Large: one per process is enough, the engine reads one move at a time.
    static MoveReading reading;
    ReadMove(text, reading);
    for (int i = 0; i < reading.triedCount; ++i) {
        std::printf("Trying %s: ", MoveToCoordinates(reading.tried[i]));
        std::printf(reading.triedLegal[i] ? "Y  " : "N  ");
    }
    if (reading.ambiguous) {
        std::printf("Ambiguous move: %s %s\n", text, reading.cleaned);
        ShowBoard();
    }
    return reading.entry;
}

// Replies a controlling interface asks for: features, pings, version.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "records/book.h"
#include "records/version.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "search/strength.h"
#include "search/timecontrol.h"

static constexpr int MAX_OVERHEAD_MS = 5000;

void CmdPing() {
    std::printf("pong %s\n", inputToken[1]);
    std::fflush(stdout);
}

bool coordinateLines = false;

// colors=0: the interface must not send the old "white" and "black"
// commands, which here also clear the game history.
void CmdProtover() {
    if (!TestEngineFlag(XBOARD)) return;
    std::printf(
        "feature setboard=1 analyze=1 ping=1 draw=0 sigint=0 colors=0 usermove=0 san=0 memory=1 "
        "smp=1 "
        "variants=\"normal\" myname=\"%s %s\"\n",
        PROGRAM_NAME, PROGRAM_VERSION);
    std::printf("feature option=\"MultiPV -spin 1 1 %d\"\n", MAX_MULTI_PV);
    std::printf("feature option=\"Move Overhead -spin %d 0 %d\"\n", INTERFACE_MOVE_OVERHEAD_MS,
                MAX_OVERHEAD_MS);
    std::printf("feature option=\"%s -check 0\"\n", COORDINATE_LINES_OPTION);
    // The strength's spin: its top is the full strength.
    std::printf("feature option=\"Strength -spin %d %d %d\"\n", FULL_STRENGTH_ELO, WEAKEST_ELO,
                FULL_STRENGTH_ELO);
    std::printf("feature option=\"Seed -spin 0 0 %lld\"\n", StrengthSeedLimit());
    std::printf("feature done=1\n");
    std::fflush(stdout);
    // After the features, which interfaces wait for with a deadline: the
    // first search then finds the book read.
    PrepareBook();
}

// xboard's "option NAME=VALUE" for the options the feature line offered.
void CmdOption() {
    const char* text = inputToken[1];
    const char* equals = std::strchr(text, '=');
    if (!equals) {
        std::printf("Error (option needs NAME=VALUE): %s\n", text);
        return;
    }
    std::string name(text, size_t(equals - text));
    long long value = 0;
    if (name == "MultiPV" && ReadNumber(equals + 1, 1, MAX_MULTI_PV, &value)) {
        multiPv = int(value);
    } else if (name == "Move Overhead" && ReadNumber(equals + 1, 0, MAX_OVERHEAD_MS, &value)) {
        moveOverhead = float(value) / 1000.0f;
    } else if (name == COORDINATE_LINES_OPTION && ReadNumber(equals + 1, 0, 1, &value)) {
        coordinateLines = value == 1;
    } else if (name == "Strength" &&
               ReadNumber(equals + 1, WEAKEST_ELO, FULL_STRENGTH_ELO, &value)) {
        SetPlayingStrength(value);
    } else if (name == "Seed" && ReadNumber(equals + 1, 0, StrengthSeedLimit(), &value)) {
        SetStrengthSeed(value);
    } else {
        std::printf("Error (unknown option or value): %s\n", text);
    }
    std::fflush(stdout);
}

void CmdVersion() { SetMessage("Chess"); }

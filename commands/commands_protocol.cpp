// Replies a controlling interface asks for: features, pings, version.
#include <cstdio>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "records/version.h"
#include "search/flags.h"
#include "search/hooks.h"

void CmdEdit() {
    if (!TestEngineFlag(XBOARD)) return;
    std::printf("tellusererror command 'edit' not implemented\n");
    std::fflush(stdout);
}

void CmdPing() {
    std::printf("pong %s\n", inputToken[1]);
    std::fflush(stdout);
}

// colors=0: the interface must not send the old "white" and "black"
// commands, which here also clear the game history.
void CmdProtover() {
    if (!TestEngineFlag(XBOARD)) return;
    std::printf(
        "feature setboard=1 analyze=1 ping=1 draw=0 sigint=0 colors=0 usermove=0 san=0 memory=1 "
        "variants=\"normal\" myname=\"%s %s\" done=1\n",
        PROGRAM_NAME, PROGRAM_VERSION);
    std::fflush(stdout);
}

void CmdVersion() { SetMessage("Chess"); }

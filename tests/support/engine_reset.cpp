#include "tests/support/engine_reset.h"

#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/lifecycle.h"
#include "records/book.h"
#include "records/epdfile.h"
#include "records/pgn.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hooks.h"
#include "search/threads.h"

namespace {

// The settings a new game leaves alone, as the engine starts with them. They
// are copied on the first call rather than written out again here, so the
// reset follows the engine's own start values.
struct StartSettings {
    int tcMoves;
    float tcMinutes;
    float tcIncrement;
    int suddenDeath;
    int depthLimit;
    float moveOverhead;
    int multiPv;
    int threads;
    int movesLeft[2];
    float timeLeft[2];
    decltype(bookMode) mode;
    decltype(bookPreferCount) preferCount;
    int modeChosen;
    uint32_t saved;
    bool analyser;
    bool coordinates;
};

StartSettings TakeStartSettings() {
    StartSettings s;
    s.tcMoves = tcMoves;
    s.tcMinutes = tcMinutes;
    s.tcIncrement = tcIncrement;
    s.suddenDeath = suddenDeath;
    s.depthLimit = depthLimit;
    s.moveOverhead = moveOverhead;
    s.multiPv = multiPv;
    s.threads = searchThreads;
    std::memcpy(s.movesLeft, movesLeft, sizeof s.movesLeft);
    std::memcpy(s.timeLeft, timeLeft, sizeof s.timeLeft);
    s.mode = bookMode;
    s.preferCount = bookPreferCount;
    s.modeChosen = bookModeChosen;
    s.saved = savedFlags;
    s.analyser = analyserSession;
    s.coordinates = coordinateLines;
    return s;
}

void PutBack(const StartSettings& s) {
    tcMoves = s.tcMoves;
    tcMinutes = s.tcMinutes;
    tcIncrement = s.tcIncrement;
    suddenDeath = s.suddenDeath;
    depthLimit = s.depthLimit;
    moveOverhead = s.moveOverhead;
    multiPv = s.multiPv;
    SetSearchThreads(s.threads);
    std::memcpy(movesLeft, s.movesLeft, sizeof s.movesLeft);
    std::memcpy(timeLeft, s.timeLeft, sizeof s.timeLeft);
    bookMode = s.mode;
    bookPreferCount = s.preferCount;
    bookModeChosen = s.modeChosen;
    savedFlags = s.saved;
    analyserSession = s.analyser;
    coordinateLines = s.coordinates;
}

}  // namespace

void StartEngine() {
    static bool started = false;
    static StartSettings start;
    static uint32_t startFlags;
    if (!started) {
        start = TakeStartSettings();
        EngineStart();
        startFlags = EngineFlags;
        started = true;
    }
    PutBack(start);
    messageHook = nullptr;
    pollHook = nullptr;
    interruptHook = nullptr;
    thinkingHook = nullptr;
    engineOutput = stdout;
    messageText[0] = 0;
    playerName[0] = 0;
    myRating = opponentRating = 0;
    FreeBookTable();
    bookLoadTried = 0;
    NextEpdPosition("", EPD_RESET);
    EngineFlags = startFlags;
    // A new game sets the search's own start values (depth, time, the side
    // the computer plays, hash and null-move use).
    NewGame();
    ClearGameState();
}

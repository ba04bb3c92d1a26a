#include "search/driver.h"

#include <csignal>

#include "search/flags.h"

int searchesSinceBook = 0;

static void InterruptHandler(int) {
    EngineFlags = EngineFlags | STOP_SEARCH;
    std::signal(SIGINT, InterruptHandler);
}

void InstallInterruptHandler() { std::signal(SIGINT, InterruptHandler); }

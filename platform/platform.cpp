/*
 * Makes the in-memory platform the default and answers machine questions: processor count, whether
 * the handheld menu exists, and handing the process over to it.
 */
#include "platform/platform.h"

#include <unistd.h>
#include <thread>

#include "platform/memory_platform.h"

const Platform* activePlatform = &memoryPlatform;

int MachineProcessors() {
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when unknown, which becomes 1.
    return count == 0 ? 1 : int(count);
}

bool OnHandheld() { return access(HANDHELD_MENU_PROGRAM, X_OK) == 0; }

void ExecHandheldMenu() {
    // If the directory change fails, exec is not tried.
    if (chdir(HANDHELD_MENU_DIR) != 0) return;
    execl(HANDHELD_MENU_PROGRAM, HANDHELD_MENU_PROGRAM, static_cast<char*>(nullptr));
}

/*
 * NameGame stores the opponent's name, picks the first slot NNN whose log.NNN does not exist yet,
 * and points engineOutput at that new log. EndNamedGame writes the result there, closes it, saves
 * the game to game.NNN and records the result for playerName. A log counts as open whenever
 * engineOutput is neither null nor standard output.
 */
#include "commands/namelog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands/dispatch.h"
#include "commands/players.h"
#include "records/pgn.h"

char logFileName[LOG_NAME_SIZE] = "";
char gameFileName[LOG_NAME_SIZE] = "";

static bool LogIsOpen() { return engineOutput && engineOutput != stdout; }

static void CloseLog() {
    if (!LogIsOpen()) return;
    std::fclose(engineOutput);
    engineOutput = stdout;
}

int NameGame(const char* name) {
    size_t length = std::strlen(name);
    if (length > size_t(PLAYER_NAME_LIMIT)) {
        std::printf("Name too long: at most %d characters\n", PLAYER_NAME_LIMIT);
        return -1;
    }
    // The copy takes length + 1 bytes to keep the terminator; playerName is set before any slot is
    // found, so it stays changed even when no log opens.
    std::memcpy(playerName, name, length + 1);
    int slot = 0;
    // Only the existence of log.NNN is tested, and game.NNN may already exist; when every slot is
    // taken, both names are left at slot 999.
    for (; slot < LOG_SLOTS; ++slot) {
        std::snprintf(logFileName, sizeof logFileName, "log.%03d", slot);
        std::snprintf(gameFileName, sizeof gameFileName, "game.%03d", slot);
        if (access(logFileName, F_OK) != 0) break;
    }
    if (slot == LOG_SLOTS) {
        std::fprintf(stderr, "Could not create logfile, all slots occupied.\n");
        std::fprintf(stderr, "You may consider deleting or renaming your existing logfiles.\n");
        return -1;
    }
    // A second name starts a new game: the log of the first one is complete.
    CloseLog();
    FILE* log = std::fopen(logFileName, "w");
    if (!log) {
        std::fprintf(stderr, "Failed to open %s for writing: %s\n", logFileName,
                     std::strerror(errno));
        return -1;
    }
    engineOutput = log;
    return 0;
}

void EndNamedGame(const char* resultText) {
    if (!LogIsOpen()) return;
    std::fprintf(engineOutput, "result: %s\n", resultText);
    CloseLog();
    std::printf("Save to %s\n", gameFileName);
    std::fflush(stdout);
    WritePgn(gameFileName, resultText, 1);
    RecordResult(playerName, resultText);
}

void CmdName() { NameGame(inputToken[1]); }

void CmdResult() { EndNamedGame(inputToken[1]); }

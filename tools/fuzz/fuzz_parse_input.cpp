// libFuzzer target: arbitrary text as command lines for parse_input, with a
// console-like loop around it (the engine answers a move when asked). Each
// input starts from a new game with default settings. Everything runs in a
// scratch directory, and lines that would name files outside it are not
// passed on, so the commands that write files (pgnsave, epdsave, name,
// result, remove, book add) cannot touch anything else.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "commands/console.h"
#include "commands/dispatch.h"
#include "commands/lifecycle.h"
#include "commands/thinking.h"
#include "position/position.h"
#include "position/tables.h"
#include "records/epdfile.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/hashtable.h"
#include "search/hooks.h"

// Searches stay shallow and the tables small (every new game clears them) so
// that an input runs in milliseconds.
static constexpr int FUZZ_SEARCH_DEPTH = 2;
static constexpr int FUZZ_HASH_SIZE = MIN_HASH_SIZE;
// Commands that only measure speed: slow and with nothing to find.
static constexpr const char* SKIPPED_LINES[] = {"test movegenspeed", "test capturespeed",
                                                "test evalspeed"};

static int NoPoll() { return 0; }

// The scratch directory; the engine works in its subdirectory "work".
static std::filesystem::path scratch;

static void Start() {
    char pattern[] = "/tmp/kestrel-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    scratch = pattern;
    // The engine's reports are not what is being tested.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    EngineStart();
    messageHook = nullptr;
    pollHook = NoPoll;
}

// Every input starts with empty directories, so that none depends on the
// files of the ones before it (a crash replays alone).
static void ResetFiles() {
    if (epdFile) NextEpdPosition("", EPD_RESET);
    std::error_code error;
    std::filesystem::current_path(scratch);
    std::filesystem::remove_all(scratch / "work", error);
    for (const auto& entry : std::filesystem::directory_iterator(scratch))
        std::filesystem::remove_all(entry.path(), error);
    // One level down, so that "../name" stays in the scratch directory too.
    if (mkdir("work", 0700) != 0 || chdir("work") != 0) std::abort();
}

static void ResetEngine() {
    if (engineOutput != stdout) std::fclose(engineOutput);
    engineOutput = stdout;
    ResetFiles();
    EngineFlags = 0;
    if (hashSize != FUZZ_HASH_SIZE) {
        CalcHashSize(FUZZ_HASH_SIZE);
        AllocateTables();
    }
    CmdNew();
    searchDepth = FUZZ_SEARCH_DEPTH;
    int devNull = open("/dev/null", O_RDONLY);
    if (consoleInput.fd > 2) close(consoleInput.fd);
    consoleInput = {devNull, {}, 0, false, false};
}

static bool Allowed(const char* line) {
    // An absolute path, a home directory, or a climb of more than one level.
    for (const char* p = line; *p; ++p)
        if (*p == '/' && (p == line || std::isspace(static_cast<unsigned char>(p[-1]))))
            return false;
    if (std::strchr(line, '~')) return false;
    const char* climb = std::strstr(line, "..");
    if (climb && std::strstr(climb + 2, "..")) return false;
    for (const char* skipped : SKIPPED_LINES)
        if (std::strstr(line, skipped)) return false;
    return true;
}

static void RunLine(const char* line) {
    if (!Allowed(line)) return;
    RunCommandLine(line);
    if (TestEngineFlag(QUIT)) ClearEngineFlag(QUIT);
    if (searchDepth == 0 || searchDepth > FUZZ_SEARCH_DEPTH) searchDepth = FUZZ_SEARCH_DEPTH;
    if (TestEngineFlag(MOVE_REQUESTED) && !TestEngineFlag(MANUAL) && !TestEngineFlag(GAME_OVER) &&
        GameHasRoom()) {
        const SearchResult result = Think(GameLimits(board.sideToMove));
        CountGameSearch(result);
        PlayEngineMove(result);
        ClearEngineFlag(MOVE_REQUESTED);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        Start();
        started = true;
    }
    ResetEngine();
    // Lines as the console cuts them: at most 127 characters, longer ones
    // dropped whole.
    char line[INPUT_SIZE];
    size_t start = 0;
    while (start < size) {
        const void* nl = std::memchr(data + start, '\n', size - start);
        size_t end = nl ? size_t(static_cast<const uint8_t*>(nl) - data) : size;
        size_t length = end - start;
        if (length < sizeof line) {
            std::memcpy(line, data + start, length);
            line[length] = 0;
            RunLine(line);
        }
        start = end + 1;
    }
    return 0;
}

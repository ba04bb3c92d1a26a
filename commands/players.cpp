/*
 * Keeps players.dat as a table of PlayerRecords. ReadLine and ParseRecord turn lines into records,
 * and LoadPlayers fills playerTable up to PLAYER_LIMIT, noting whether valid records remained.
 * SavePlayers writes the table in "reverse" order, then copies those remaining records from the
 * old file before the atomic commit replaces it. RecordResult reloads the file, finds or adds the
 * opponent and raises one count; ListPlayers reloads, sorts and prints in pages.
 */
#include "commands/players.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "commands/console.h"
#include "commands/dispatch.h"
#include "position/position.h"
#include "records/atomic_file.h"
#include "search/eval.h"
#include "search/search_state.h"
#include "records/words.h"

PlayerRecord playerTable[PLAYER_LIMIT];
int playerCount = 0;

// A record line is far shorter; a longer line is not a record.
constexpr int LINE_SIZE = 256;

// Set by LoadPlayers when the file held records the table had no room for.
static bool playersBeyondTable = false;

// One line into line; false at the end of the file. An over-long line is
// read to its end and comes back empty, so it is skipped as malformed.
static bool ReadLine(FILE* file, char* line) {
    if (!std::fgets(line, LINE_SIZE, file)) return false;
    size_t n = std::strlen(line);
    // A last line of exactly 255 characters with no final newline also looks over-long here, so it
    // is cleared as well.
    if (n == LINE_SIZE - 1 && line[n - 1] != '\n') {
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
        line[0] = 0;
    }
    return true;
}

static bool ReadCount(const char** p, int* out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(*p, &end, 10);
    // errno is cleared first so that ERANGE comes from this call; where long is 64 bits, the INT
    // range checks reject a value such as 3000000000.
    if (end == *p || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    // The number must be followed by a blank or the end of the string, so "12x" makes the whole
    // record fail.
    if (*end && !IsWhiteSpace(*end)) return false;
    *out = int(value);
    *p = end;
    return true;
}

// "NAME WINS LOSSES DRAWS": a name of 1 to 49 non-blank characters and three
// whole numbers.
static bool ParseRecord(const char* line, PlayerRecord* record) {
    const char* p = line;
    while (IsWhiteSpace(*p)) ++p;
    size_t n = 0;
    while (p[n] && !IsWhiteSpace(p[n])) ++n;
    if (n == 0 || n > size_t(PLAYER_NAME_LIMIT)) return false;
    std::memcpy(record->name, p, n);
    record->name[n] = 0;
    p += n;
    // Anything after the third number is ignored.
    return ReadCount(&p, &record->wins) && ReadCount(&p, &record->losses) &&
           ReadCount(&p, &record->draws);
}

static long long Games(const PlayerRecord& r) { return (long long)r.wins + r.losses + r.draws; }

static long long ScoreKey(const PlayerRecord& r) {
    long long t = Games(r);
    // Uses whole-number arithmetic with draws / 2 truncated: 1 win and 1 draw in 2 games gives 100
    // * 1 / 2 = 50, while Percentage gives 75 for the same record.
    return t > 0 ? 100 * ((long long)r.wins + r.draws / 2) / t : 0;
}

static float ReverseKey(const PlayerRecord& r) {
    long long t = Games(r);
    // This is the same truncated ratio as a fraction; SavePlayers and the "reverse" key sort by it
    // in descending order.
    return t > 0 ? float((long long)r.wins + r.draws / 2) / float(t) : 0.0f;
}

static double Percentage(const PlayerRecord& r) {
    long long t = Games(r);
    return t > 0 ? (r.wins + 0.5 * r.draws) * 100.0 / double(t) : 0.0;
}

static void Increment(int* count) {
    // Stops at INT_MAX, so a count already read as INT_MAX cannot overflow.
    if (*count < INT_MAX) ++*count;
}

// Copies the records of players.dat that LoadPlayers had no room for.
static void CopyRecordsBeyondTable(FILE* out) {
    FILE* in = std::fopen(PLAYERS_FILE, "r");
    if (!in) return;
    char line[LINE_SIZE];
    PlayerRecord record;
    int seen = 0;
    while (ReadLine(in, line)) {
        if (!ParseRecord(line, &record)) continue;
        // Valid records are counted the same way LoadPlayers counts them, so the first
        // PLAYER_LIMIT are the ones already in the table and only the later ones are written.
        if (++seen <= PLAYER_LIMIT) continue;
        std::fprintf(out, "%s %d %d %d\n", record.name, record.wins, record.losses, record.draws);
    }
    std::fclose(in);
}

static void WaitForContinue() {
    // At end of input there is nothing to wait for, so the listing runs on without pausing.
    if (consoleInput.endOfInput) return;
    char line[INPUT_SIZE];
    ReadConsoleLine(line);
}

void LoadPlayers() {
    playerCount = 0;
    // Both are reset before the open, so a missing file leaves an empty table and clears any
    // overflow flag from an earlier load.
    playersBeyondTable = false;
    FILE* file = std::fopen(PLAYERS_FILE, "r");
    if (!file) return;
    char line[LINE_SIZE];
    PlayerRecord record;
    while (ReadLine(file, line)) {
        if (!ParseRecord(line, &record)) continue;
        // The check comes after parsing, so the flag is set only when another valid record exists,
        // not merely because the table is full.
        if (playerCount == PLAYER_LIMIT) {
            playersBeyondTable = true;
            break;
        }
        playerTable[playerCount++] = record;
    }
    std::fclose(file);
    if (playersBeyondTable)
        std::fprintf(stderr, "%s holds more than %d players: only the first %d are used\n",
                     PLAYERS_FILE, PLAYER_LIMIT, PLAYER_LIMIT);
}

int SavePlayers() {
    // The sort reorders playerTable in place, so callers see it in "reverse" order afterwards.
    SortPlayers("reverse");
    AtomicFile out;
    if (!OpenAtomicFile(out, PLAYERS_FILE, WriteMode::REPLACE)) {
        std::fprintf(stderr, "Could not write %s: %s\n", PLAYERS_FILE, out.reason);
        return -1;
    }
    for (int i = 0; i < playerCount; ++i) {
        const PlayerRecord& r = playerTable[i];
        std::fprintf(out.file, "%s %d %d %d\n", r.name, r.wins, r.losses, r.draws);
    }
    // The extra records follow the table's records unsorted; they can still be read from the old
    // file because the new one replaces it only at commit.
    if (playersBeyondTable) CopyRecordsBeyondTable(out.file);
    if (!CommitAtomicFile(out)) {
        std::fprintf(stderr, "Could not write %s: %s\n", PLAYERS_FILE, out.reason);
        return -1;
    }
    return 0;
}

void SortPlayers(const char* key) {
    PlayerRecord* first = playerTable;
    PlayerRecord* last = playerTable + playerCount;
    // Each key is matched by prefix, so "scores" also selects score order.
    if (std::strncmp(key, "score", 5) == 0) {
        std::stable_sort(first, last, [](const PlayerRecord& a, const PlayerRecord& b) {
            return ScoreKey(a) > ScoreKey(b);
        });
    } else if (std::strncmp(key, "name", 4) == 0) {
        std::stable_sort(first, last, [](const PlayerRecord& a, const PlayerRecord& b) {
            return std::strcmp(a.name, b.name) < 0;
        });
    } else if (std::strncmp(key, "reverse", 7) == 0) {
        std::stable_sort(first, last, [](const PlayerRecord& a, const PlayerRecord& b) {
            return ReverseKey(a) > ReverseKey(b);
        });
    }
}

int FindPlayer(const char* name) {
    for (int i = 0; i < playerCount; ++i) {
        size_t n = std::strlen(playerTable[i].name);
        // Only the stored name's length is compared: a stored "bob" matches a search for "bobby",
        // so a shorter stored name can shadow a longer one.
        if (std::strncmp(playerTable[i].name, name, n) == 0) return i;
    }
    return -1;
}

void RecordResult(const char* name, const char* resultText) {
    // The file separates its fields with blanks, so names are kept without.
    char key[PLAYER_NAME_LIMIT + 1];
    size_t n = 0;
    // Blanks are removed rather than ending the name, so "John Smith" becomes "JohnSmith"; the
    // non-blank characters are cut at 49.
    for (const char* p = name; *p && n < sizeof key - 1; ++p)
        if (!IsWhiteSpace(*p)) key[n++] = *p;
    key[n] = 0;
    if (n == 0) {
        std::fprintf(stderr, "No player name: the result is not recorded in %s\n", PLAYERS_FILE);
        return;
    }
    // The table is cleared and reloaded so the count is applied to the file's current contents,
    // not to an earlier load.
    std::memset(playerTable, 0, sizeof playerTable);
    LoadPlayers();
    int index = FindPlayer(key);
    if (index < 0) {
        if (playerCount == PLAYER_LIMIT) {
            std::fprintf(stderr, "%s is full (%d players): the result for %s is not recorded\n",
                         PLAYERS_FILE, PLAYER_LIMIT, key);
            return;
        }
        index = playerCount++;
        PlayerRecord& r = playerTable[index];
        std::memcpy(r.name, key, n + 1);
        r.wins = r.losses = r.draws = 0;
    }
    PlayerRecord& r = playerTable[index];
    bool whiteWon = std::strncmp(resultText, "1-0", 3) == 0;
    bool blackWon = std::strncmp(resultText, "0-1", 3) == 0;
    // The result is taken from the engine's side: "1-0" is a win when rootSide is WHITE and a loss
    // when it is BLACK, and "0-1" is the mirror; any other text, such as "1/2-1/2" or "*", is a
    // draw.
    if ((whiteWon && searchState.rootSide == WHITE) || (blackWon && searchState.rootSide == BLACK))
        Increment(&r.wins);
    else if ((whiteWon && searchState.rootSide == BLACK) ||
             (blackWon && searchState.rootSide == WHITE))
        Increment(&r.losses);
    else
        Increment(&r.draws);
    SavePlayers();
}

void ListPlayers(const char* key) {
    LoadPlayers();
    SortPlayers(key);
    for (int i = 0; i < playerCount; ++i) {
        const PlayerRecord& r = playerTable[i];
        std::printf("%s %2.0f%% %d %d %d\n", r.name, Percentage(r), r.wins, r.losses, r.draws);
        // The pause comes after the 10th, 20th and later records, so none follows a final partial
        // page.
        if ((i + 1) % PLAYERS_PER_PAGE == 0) {
            std::printf("[Type a character to continue.]\n");
            std::fflush(stdout);
            WaitForContinue();
        }
    }
    std::fflush(stdout);
}

void CmdList() {
    const char* operand = inputToken[1];
    if (operand[0] == '?') {
        std::printf("name    - list known players alphabetically\n");
        std::printf("score   - list by Kestrel best result first \n");
        std::printf("reverse - list by Kestrel worst result first\n");
        std::fflush(stdout);
    } else {
        // An empty operand becomes "rscore", which starts with none of the three keys, so the list
        // keeps the file's order.
        ListPlayers(*operand ? operand : "rscore");
    }
}

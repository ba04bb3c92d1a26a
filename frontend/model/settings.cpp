/*
 * Holds the settings in force and converts them to and from kestrel.cfg's key=value text.
 * numberKeys maps each numeric key to a Settings field through a member pointer and a parsing
 * kind, so ApplySettingLine (reading) and SettingLines (writing, also used for the resume file's
 * state tag) walk one table in the same order. Reading applies lines over the existing values
 * without checks, then SanitizeSettings brings every field into a range the game can use. Writing
 * goes through an atomic file, and ApplySettingsToEngine copies the search fields into the
 * engine's globals.
 */
#include "frontend/model/settings.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "position/position.h"
#include "records/atomic_file.h"
#include "search/flags.h"
#include "search/strength.h"
#include "search/threads.h"

Settings settings = {};

static constexpr int LINE_SIZE = 512;

// Only a lowercase "0x" selects hexadecimal, so "0xFF" gives 255. Decimal values beyond int clamp
// to INT_MAX or INT_MIN, and text with no number gives 0.
static int ParseNumber(const char* text) {
    if (text[0] == '0' && text[1] == 'x') {
        unsigned int v = 0;
        if (std::sscanf(text, "%x", &v) != 1) return 0;
        return static_cast<int>(v);
    }
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// "0" or "1", blanks around allowed; anything else is -1.
static int ParseSwitch(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    if ((text[0] != '0' && text[0] != '1')) return -1;
    const char* rest = text + 1;
    while (*rest == ' ' || *rest == '\t') ++rest;
    // " 1 " gives 1; "10" or "yes" give -1, since only blanks may follow the digit.
    return *rest ? -1 : text[0] - '0';
}

static int ClampThreads(int threads) {
    if (threads < 1) return 1;
    // Any request is kept within 1 to MAX_SEARCH_THREADS, so 0 or a negative count still gives one
    // thread.
    return threads < MAX_SEARCH_THREADS ? threads : MAX_SEARCH_THREADS;
}

Settings DefaultSettings(int threads) {
    // Fields not set below, strength among them, stay zero from the value-initialised struct.
    Settings s = {};
    std::snprintf(s.fileName, sizeof s.fileName, "%s", "new_game.pgn");
    s.gameMode = MODE_HUMAN_CPU;
    s.playerColor = WHITE;
    s.sideColor = 0;
    s.searchDepth = 0;
    s.book = 1;
    s.timeControl = TIME_CONTROL_OFF;
    s.showCoord = 1;
    s.showLastMove = 1;
    s.showHints = 1;
    s.showEvaluation = 1;
    s.searchThreads = ClampThreads(threads);
    s.level = 0;
    std::snprintf(s.skinName, sizeof s.skinName, "%s", "default");
    std::snprintf(s.playerName, sizeof s.playerName, "%s", "Player");
    return s;
}

// Each field outside its usable range gets its default. The four display switches become exactly 0
// or 1 (7 becomes 1), and a thread count outside 1 to MAX_SEARCH_THREADS becomes the clamped
// processor count.
void SanitizeSettings(Settings* s, int threads) {
    if (s->gameMode < MODE_HUMAN_CPU || s->gameMode > MODE_CPU_CPU) s->gameMode = MODE_HUMAN_CPU;
    if (s->playerColor != WHITE && s->playerColor != BLACK) s->playerColor = WHITE;
    if (s->sideColor != 0 && s->sideColor != 1) s->sideColor = 0;
    if (s->book < 0 || s->book > BOOK_MODE_MAX) s->book = 1;
    if (s->searchDepth < 0) s->searchDepth = 0;
    if (s->searchDepth > DEPTH_LIMIT) s->searchDepth = DEPTH_LIMIT;
    // A rating between levels takes the nearest; nonsense plays at full strength.
    if (s->strength < 0 || s->strength > FULL_STRENGTH_ELO || !IsWeakened(s->strength))
        s->strength = FULL_STRENGTH;
    else
        s->strength = LevelForElo(s->strength).elo;
    s->showCoord = s->showCoord != 0;
    s->showLastMove = s->showLastMove != 0;
    s->showHints = s->showHints != 0;
    s->showEvaluation = s->showEvaluation != 0;
    if (s->timeControl < TIME_CONTROL_OFF || s->timeControl >= TIME_CONTROL_COUNT)
        s->timeControl = TIME_CONTROL_OFF;
    if (s->searchThreads < 1 || s->searchThreads > MAX_SEARCH_THREADS)
        s->searchThreads = ClampThreads(threads);
    if (!IsSafeSkinName(s->skinName)) std::snprintf(s->skinName, sizeof s->skinName, "default");
    // Forcing the last byte to 0 terminates a name held without a terminator, at the cost of its
    // final character.
    s->fileName[sizeof s->fileName - 1] = 0;
    s->playerName[sizeof s->playerName - 1] = 0;
    // A name that was empty, or that TakeName emptied, becomes "Player".
    if (!s->playerName[0]) std::snprintf(s->playerName, sizeof s->playerName, "Player");
}

// Case is ignored and blanks around the name are allowed: " 3+2 " gives 2 and "OFF" gives 0. Only
// blanks may follow a name, so "3+20" matches nothing and falls back to no clock.
int ParseTimeControl(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    for (int i = 0; i < TIME_CONTROL_COUNT; ++i) {
        const size_t n = std::strlen(timeControls[i].name);
        if (!strncasecmp(text, timeControls[i].name, n) &&
            std::strspn(text + n, " \t") == std::strlen(text + n))
            return i;
    }
    return TIME_CONTROL_OFF;
}

bool IsSafeSkinName(const char* name) {
    // Empty, "." and ".." name skins/ itself or its parent, and any slash or backslash would reach
    // another directory.
    if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

// A printable name without the characters a PGN tag value cannot hold bare.
static void TakeName(char* out, int size, const char* text) {
    int n = 0;
    for (const char* c = text; *c && n < size - 1; ++c)
        if (static_cast<unsigned char>(*c) >= ' ' && *c != '"' && *c != '\\') out[n++] = *c;
    out[n] = 0;
}

namespace {

// How a key's text becomes its value.
enum class SettingKind {
    NUMBER,   // decimal, or hexadecimal after "0x"
    SWITCH,   // "0" or "1"; anything else keeps it on (older files lack the key)
    CONTROL,  // a time control by its menu name
};

struct NumberKey {
    const char* key;
    SettingKind kind;
    // The Settings member this key is read into and written from.
    int32_t Settings::*field;
};

}  // namespace

// The numbered settings, in the order kestrel.cfg lists them.
static constexpr NumberKey numberKeys[] = {
    {"chess_game_mode", SettingKind::NUMBER, &Settings::gameMode},
    {"chess_level", SettingKind::NUMBER, &Settings::level},
    {"chess_book", SettingKind::NUMBER, &Settings::book},
    {"chess_search_depth", SettingKind::NUMBER, &Settings::searchDepth},
    {"chess_strength", SettingKind::NUMBER, &Settings::strength},
    {"chess_player_color", SettingKind::NUMBER, &Settings::playerColor},
    {"chess_side_color", SettingKind::NUMBER, &Settings::sideColor},
    {"chess_show_coord", SettingKind::NUMBER, &Settings::showCoord},
    {"chess_last_move", SettingKind::NUMBER, &Settings::showLastMove},
    {"chess_move_hints", SettingKind::SWITCH, &Settings::showHints},
    {"chess_show_eval", SettingKind::SWITCH, &Settings::showEvaluation},
    {"chess_threads", SettingKind::NUMBER, &Settings::searchThreads},
    {"chess_time_control", SettingKind::CONTROL, &Settings::timeControl},
};

bool ApplySettingLine(Settings* s, const char* key, const char* text) {
    for (const NumberKey& k : numberKeys) {
        // The first entry matching case-insensitively wins; the table's order is also the written
        // file's order.
        if (strcasecmp(key, k.key) != 0) continue;
        int32_t& value = s->*k.field;
        if (k.kind == SettingKind::NUMBER) {
            value = ParseNumber(text);
        } else if (k.kind == SettingKind::SWITCH) {
            const int on = ParseSwitch(text);
            // An unreadable switch turns the option on rather than off.
            value = on < 0 ? 1 : on;
        } else {
            value = ParseTimeControl(text);
        }
        return true;
    }
    if (!strcasecmp(key, "player_name")) {
        TakeName(s->playerName, sizeof s->playerName, text);
        return true;
    }
    if (!strcasecmp(key, "skin_name")) {
        char name[UI_TEXT_SIZE];
        std::snprintf(name, sizeof name, "%s", text);
        // The text goes through a buffer of skinName's size, so a long value is cut and still
        // terminated. An unsafe name leaves the previous skin in place.
        if (IsSafeSkinName(name)) std::memcpy(s->skinName, name, sizeof name);
        return true;
    }
    return false;
}

void SettingLines(const Settings& s,
                  void (*line)(void* context, const char* key, const char* value), void* context) {
    char text[32];
    for (const NumberKey& k : numberKeys) {
        const int32_t value = s.*k.field;
        // An index outside the table writes "off", so the file holds a name ParseTimeControl reads
        // back.
        if (k.kind == SettingKind::CONTROL)
            std::snprintf(text, sizeof text, "%s",
                          timeControls[value > 0 && value < TIME_CONTROL_COUNT ? value : 0].name);
        else
            std::snprintf(text, sizeof text, "%d", value);
        line(context, k.key, text);
    }
    // The two text settings follow the table's keys unescaped; each caller's line function decides
    // how they are written.
    line(context, "player_name", s.playerName);
    line(context, "skin_name", s.skinName);
}

bool ReadSettingsFile(const char* path, Settings* s, int threads) {
    std::FILE* file = std::fopen(path, "r");
    if (!file) return false;
    // Set by any chess_side_color line, whatever its value, so a file naming it keeps its own
    // board orientation.
    bool sideColorGiven = false;
    char line[LINE_SIZE];
    while (std::fgets(line, sizeof line, file)) {
        // Cutting at "\n" and then "\r" handles both line endings. A "#" starts a comment only in
        // the first column, and a line without "=" is skipped.
        line[std::strcspn(line, "\n")] = 0;
        line[std::strcspn(line, "\r")] = 0;
        if (line[0] == '#') continue;
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = 0;
        ApplySettingLine(s, line, eq + 1);
        sideColorGiven |= !strcasecmp(line, "chess_side_color");
    }
    std::fclose(file);
    // Without its own key the board turns with the player's colour.
    if (!sideColorGiven) s->sideColor = s->playerColor == BLACK ? 1 : 0;
    // Checking once after all lines lets a later line replace an earlier one before any value is
    // judged.
    SanitizeSettings(s, threads);
    return true;
}

bool WriteSettingsFile(const char* path, const Settings& s) {
    AtomicFile out;
    // REPLACE writes a new file; a failure here leaves the old configuration untouched.
    if (!OpenAtomicFile(out, path, WriteMode::REPLACE)) return false;
    SettingLines(
        s,
        [](void* file, const char* key, const char* value) {
            std::fprintf(static_cast<std::FILE*>(file), "%s=%s\n", key, value);
        },
        out.file);
    // A full disk or a crash must not leave a half-written configuration.
    return CommitAtomicFile(out);
}

void ApplySettingsToEngine(const Settings& s) {
    // Only the depth, strength, book mode and thread count reach the engine; display and clock
    // settings stay in the frontend.
    searchDepth = s.searchDepth;
    playingStrength = s.strength;
    bookMode = static_cast<int16_t>(s.book);
    SetSearchThreads(s.searchThreads);
}

/*
 * Keeps the front end's settings in the global ui record. LoadSettings fills defaults, lists
 * skins, reads kestrel.cfg and the skin's colours, loads the images and then starts a new game
 * through ApplySettings. ReadKeyValueFile hands each key=value line to a lambda; ReadConfig stores
 * raw values and SanitizeSettings checks them at the end. WriteConfig writes a .tmp file and
 * renames it over kestrel.cfg.
 */
#include "frontend/settings.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/dispatch.h"
#include "frontend/clock.h"
#include "frontend/directory.h"
#include "frontend/draw.h"
#include "frontend/game_end.h"
#include "frontend/game_folders.h"
#include "frontend/move_entry.h"
#include "frontend/review.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"
#include "position/position.h"
#include "search/flags.h"
#include "search/threads.h"

UiState ui;

static constexpr int LINE_SIZE = 512;

// Text starting "0x" is read as unsigned hexadecimal and cast, so "0xFF8000" gives 16744448. Other
// text goes through strtol in base 10 and is clamped to int, and text with no digits gives 0.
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

// Calls handle(key, valueText, value) for every key=value line of the file.
template <class Handler>
static void ReadKeyValueFile(std::FILE* file, Handler handle) {
    char line[LINE_SIZE];
    while (std::fgets(line, sizeof line, file)) {
        // The text is cut at the first newline and then at any carriage return, so "\r\n" endings
        // leave only the text. Only a '#' in the first column marks a comment.
        line[std::strcspn(line, "\n")] = 0;
        line[std::strcspn(line, "\r")] = 0;
        if (line[0] == '#') continue;
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = 0;
        const char* value = eq + 1;
        handle(line, value, ParseNumber(value));
    }
}

static void ResetCursor() {
    ui.cursorCol[0] = ui.cursorCol[1] = 0;
    // Cursor 0 starts on row 7 and cursor 1 on row 0, both in column 0; any selection and piece
    // drag are dropped.
    ui.cursorRow[0] = 7;
    ui.cursorRow[1] = 0;
    ui.selected = 0;
    pieceDrag = {};
}

// Settings read from a file that the game cannot use fall back to defaults.
// Every processor, as far as the search can use them.
static int DefaultSearchThreads() {
    const int count = ProcessorCount();
    return count < MAX_SEARCH_THREADS ? count : MAX_SEARCH_THREADS;
}

// An unknown mode, colour, side, book or time control falls back to its default. Depth is clamped
// to 0..DEPTH_LIMIT, so 75 becomes 60. The two display switches become 0 or 1, and a thread count
// outside 1..MAX_SEARCH_THREADS becomes the processor default.
static void SanitizeSettings() {
    if (ui.gameMode < MODE_HUMAN_CPU || ui.gameMode > MODE_CPU_CPU) ui.gameMode = MODE_HUMAN_CPU;
    if (ui.playerColor != WHITE && ui.playerColor != BLACK) ui.playerColor = WHITE;
    if (ui.sideColor != 0 && ui.sideColor != 1) ui.sideColor = 0;
    if (ui.book < 0 || ui.book > BOOK_MODE_MAX) ui.book = 1;
    if (ui.searchDepth < 0) ui.searchDepth = 0;
    if (ui.searchDepth > DEPTH_LIMIT) ui.searchDepth = DEPTH_LIMIT;
    ui.showCoord = ui.showCoord != 0;
    ui.showLastMove = ui.showLastMove != 0;
    if (ui.timeControl < TIME_CONTROL_OFF || ui.timeControl >= TIME_CONTROL_COUNT)
        ui.timeControl = TIME_CONTROL_OFF;
    if (ui.searchThreads < 1 || ui.searchThreads > MAX_SEARCH_THREADS)
        ui.searchThreads = DefaultSearchThreads();
}

// A control by its menu name ("3+2"); anything else is no clock.
static int ParseTimeControl(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    // The match ignores case and holds only when blanks alone follow the name. So "3+2 " matches a
    // "3+2" control but "3+20" does not, and the first match wins.
    for (int i = 0; i < TIME_CONTROL_COUNT; ++i) {
        const size_t n = std::strlen(timeControls[i].name);
        if (!strncasecmp(text, timeControls[i].name, n) &&
            std::strspn(text + n, " \t") == std::strlen(text + n))
            return i;
    }
    return TIME_CONTROL_OFF;
}

// "0" or "1", blanks around allowed; anything else is -1.
static int ParseSwitch(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    // Exactly one digit, with optional blanks around it: " 1\t" gives 1, while "10" or "2" give
    // -1.
    if ((text[0] != '0' && text[0] != '1')) return -1;
    const char* rest = text + 1;
    while (*rest == ' ' || *rest == '\t') ++rest;
    return *rest ? -1 : text[0] - '0';
}

void ClearUiState() {
    // Only entries below both skinCount and MAX_SKINS are freed before memset wipes the pointers,
    // so an already zeroed record frees nothing.
    for (int i = 0; i < ui.skinCount && i < MAX_SKINS; ++i) std::free(ui.skinList[i]);
    std::memset(&ui, 0, sizeof ui);
}

// Writes the defaults over whatever ui holds; startDir, the cursors and the skin list are left
// untouched.
void SetDefaults() {
    ui.showLastMove = 1;
    ui.showHints = 1;
    ui.showEvaluation = 1;
    ui.timeControl = TIME_CONTROL_OFF;
    ui.searchThreads = DefaultSearchThreads();
    ui.book = 1;
    ui.showCoord = 1;
    ui.level = 0;
    ui.searchDepth = 0;
    ui.gameMode = MODE_HUMAN_CPU;
    ui.playerColor = WHITE;
    ui.sideColor = 0;
    ui.screenshotRequest = 0;
    ui.blackColor = static_cast<int32_t>(MapColor(144, 144, 144));
    ui.whiteColor = static_cast<int32_t>(MapColor(224, 224, 224));
    ui.selectColor = static_cast<int32_t>(MapColor(255, 255, 0));
    ui.validColor = static_cast<int32_t>(MapColor(208, 208, 0));
    ui.coordColor = static_cast<int32_t>(MapColor(208, 208, 0));
    ui.lastColor = static_cast<int32_t>(MapColor(80, 160, 208));
    ui.hintColor = static_cast<int32_t>(MapColor(40, 120, 56));
    ui.checkColor = static_cast<int32_t>(MapColor(232, 40, 40));
    std::snprintf(ui.fileName, sizeof ui.fileName, "%s", "new_game.pgn");
    std::snprintf(ui.skinName, sizeof ui.skinName, "%s", "default");
}

// Reads ui.startDir, which must be filled in before the configuration is read or written.
void ConfigPath(char* out, int size) { std::snprintf(out, size, "%s/kestrel.cfg", ui.startDir); }

int IsSafeSkinName(const char* name) {
    // Rejects an empty name, "." and "..", and any name containing a slash or backslash. So "dark"
    // passes, while "../dark" fails.
    if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return 0;
    return std::strpbrk(name, "/\\") == nullptr;
}

void ReadConfig() {
    char path[UI_TEXT_SIZE + 16];
    ConfigPath(path, sizeof path);
    std::FILE* file = std::fopen(path, "r");
    // Without a configuration file the defaults stand, and neither the side-colour rule nor
    // SanitizeSettings runs.
    if (!file) return;
    bool sideColorGiven = false;
    // Each key only stores its value: later lines overwrite earlier ones and unknown keys are
    // ignored. Range checks wait until the whole file has been read.
    ReadKeyValueFile(file, [&sideColorGiven](const char* key, const char* text, int value) {
        if (!strcasecmp(key, "chess_game_mode"))
            ui.gameMode = value;
        else if (!strcasecmp(key, "chess_level"))
            ui.level = value;
        else if (!strcasecmp(key, "chess_book"))
            ui.book = value;
        else if (!strcasecmp(key, "chess_search_depth"))
            ui.searchDepth = value;
        else if (!strcasecmp(key, "chess_player_color"))
            ui.playerColor = value;
        else if (!strcasecmp(key, "chess_side_color")) {
            ui.sideColor = value;
            sideColorGiven = true;
        } else if (!strcasecmp(key, "chess_move_hints")) {
            // Older files have no such line: the hints then stay on.
            int on = ParseSwitch(text);
            // ParseSwitch returns -1 for anything but 0 or 1, and that also leaves the option on;
            // the evaluation switch below follows the same rule.
            ui.showHints = on < 0 ? 1 : on;
        } else if (!strcasecmp(key, "chess_show_eval")) {
            int on = ParseSwitch(text);
            ui.showEvaluation = on < 0 ? 1 : on;
        } else if (!strcasecmp(key, "chess_threads")) {
            ui.searchThreads = value;
        } else if (!strcasecmp(key, "chess_time_control")) {
            ui.timeControl = ParseTimeControl(text);
        } else if (!strcasecmp(key, "chess_show_coord"))
            ui.showCoord = value;
        else if (!strcasecmp(key, "chess_last_move"))
            ui.showLastMove = value;
        else if (!strcasecmp(key, "skin_name")) {
            char name[UI_TEXT_SIZE];
            // The name goes into a local buffer first, truncated to UI_TEXT_SIZE, so ui.skinName
            // changes only when the name passes IsSafeSkinName.
            std::snprintf(name, sizeof name, "%s", text);
            if (IsSafeSkinName(name)) std::memcpy(ui.skinName, name, sizeof name);
        }
    });
    std::fclose(file);
    // Without its own key the board turns with the player's colour.
    if (!sideColorGiven) ui.sideColor = ui.playerColor == BLACK ? 1 : 0;
    SanitizeSettings();
}

// Returns 1 when the temporary file cannot be opened, when a write or close fails, or when the
// rename fails. Every failure after opening removes the .tmp file.
int WriteConfig() {
    char path[UI_TEXT_SIZE + 16], temp[UI_TEXT_SIZE + 32];
    ConfigPath(path, sizeof path);
    std::snprintf(temp, sizeof temp, "%s.tmp", path);
    std::FILE* file = std::fopen(temp, "w");
    if (!file) return 1;
    std::fprintf(file, "chess_game_mode=%d\n", ui.gameMode);
    std::fprintf(file, "chess_level=%d\n", ui.level);
    std::fprintf(file, "chess_book=%d\n", ui.book);
    std::fprintf(file, "chess_search_depth=%d\n", ui.searchDepth);
    std::fprintf(file, "chess_player_color=%d\n", ui.playerColor);
    std::fprintf(file, "chess_side_color=%d\n", ui.sideColor);
    std::fprintf(file, "chess_show_coord=%d\n", ui.showCoord);
    std::fprintf(file, "chess_last_move=%d\n", ui.showLastMove);
    std::fprintf(file, "chess_move_hints=%d\n", ui.showHints);
    std::fprintf(file, "chess_show_eval=%d\n", ui.showEvaluation);
    std::fprintf(file, "chess_threads=%d\n", ui.searchThreads);
    // The time control is stored by name; an index outside 1..TIME_CONTROL_COUNT-1 writes entry
    // 0's name.
    std::fprintf(
        file, "chess_time_control=%s\n",
        timeControls[ui.timeControl > 0 && ui.timeControl < TIME_CONTROL_COUNT ? ui.timeControl : 0]
            .name);
    std::fprintf(file, "skin_name=%s\n", ui.skinName);
    bool ok = !std::ferror(file);
    ok = (std::fclose(file) == 0) && ok;
    // A full disk or a crash must not leave a half-written configuration.
    if (!ok || std::rename(temp, path) != 0) {
        std::remove(temp);
        return 1;
    }
    return 0;
}

// Only the keys present overwrite colours, and there is no reset to defaults first, so a key the
// new skin omits keeps its earlier value. Without this skin's skin.cfg the default skin's file is
// read; with neither, nothing changes.
void ReadSkinConfig() {
    char relative[UI_TEXT_SIZE + 32];
    char path[FOLDER_PATH_SIZE + sizeof relative];
    std::snprintf(relative, sizeof relative, "skins/%s/skin.cfg", ui.skinName);
    AssetPath(path, sizeof path, relative);
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        AssetPath(path, sizeof path, "skins/default/skin.cfg");
        file = std::fopen(path, "r");
    }
    if (!file) return;
    // The colour is computed before the key is checked. For example, "0x50A0D0" gives MapColor(80,
    // 160, 208), and the decimal 65567 keeps its low 16 bits, 31.
    ReadKeyValueFile(file, [](const char* key, const char* text, int value) {
        // "0x" gives an RGB colour; a decimal value is a raw screen pixel.
        int32_t color = text[0] == '0' && text[1] == 'x'
                            ? static_cast<int32_t>(
                                  MapColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF))
                            : (value & 0xFFFF);
        if (!strcasecmp(key, "white_color"))
            ui.whiteColor = color;
        else if (!strcasecmp(key, "black_color"))
            ui.blackColor = color;
        else if (!strcasecmp(key, "select_color"))
            ui.selectColor = color;
        else if (!strcasecmp(key, "valid_color"))
            ui.validColor = color;
        else if (!strcasecmp(key, "coord_color"))
            ui.coordColor = color;
        else if (!strcasecmp(key, "last_color"))
            ui.lastColor = color;
        else if (!strcasecmp(key, "hint_color"))
            ui.hintColor = color;
        else if (!strcasecmp(key, "check_color"))
            ui.checkColor = color;
    });
    std::fclose(file);
}

int SetSkin(const char* name) {
    // The comparison ignores case, so asking for "Default" while "default" is current returns 0
    // without rereading colours.
    if (!IsSafeSkinName(name) || !strcasecmp(name, ui.skinName)) return 0;
    std::snprintf(ui.skinName, sizeof ui.skinName, "%s", name);
    ReadSkinConfig();
    return 1;
}

void LoadSettings() {
    SetDefaults();
    char skins[FOLDER_PATH_SIZE + 8];
    AssetPath(skins, sizeof skins, "skins/");
    // ListSubdirectories fills skinList with allocated names, which ClearUiState frees; each name
    // is then cut at its first '/'.
    ui.skinCount = ListSubdirectories(skins, MAX_SKINS, ui.skinList);
    for (int i = 0; i < ui.skinCount; ++i) {
        char* slash = std::strchr(ui.skinList[i], '/');
        if (slash) *slash = 0;
    }
    std::snprintf(ui.skinName, sizeof ui.skinName, "%s", "default");
    // ReadConfig may replace skinName, so the colours and images are read only after it.
    // ApplySettings comes last and pushes the final values into the engine.
    ReadConfig();
    ReadSkinConfig();
    LoadSkinImages();
    ApplySettings();
}

void ApplySettings() {
    ResetCursor();
    CmdNew();
    ClearGameResult();
    SetPlayerColor(ui.playerColor);
    SetSearchDepth(ui.searchDepth);
    SetBookMode(ui.book);
    SetSearchThreads(ui.searchThreads);
    GameStartsOver();
}

void SetPlayerColor(int color) {
    ui.playerColor = color;
    // The computer changes sides only when it holds the colour the player now takes: colour 0
    // gives it 1, and colour 1 gives it 0. The manual and stop flags are cleared, the game is
    // reopened, and a search starts if the computer is to move.
    if (computerSide == color) {
        computerSide = (color == 0 || color == 1) ? 1 - color : 0;
        ClearEngineFlag(MANUAL);
        ClearEngineFlag(STOP_SEARCH);
        ReopenGame();
        if (board.sideToMove == computerSide) CmdGo();
    }
    ResetCursor();
}

void SetSearchDepth(int depth) {
    // The depth is stored as given; only values read from kestrel.cfg are range-checked.
    searchDepth = depth;
    ui.searchDepth = depth;
}

void SetBookMode(int mode) {
    bookMode = static_cast<int16_t>(mode);
    ui.book = mode;
}

// The player's settings: what the menu changes and kestrel.cfg keeps.
//
// kestrel.cfg (in the data folder) is lines of key=value; keys ignore case,
// "#" starts a comment line, later lines win, a value "0x..." is
// hexadecimal. Values read from the file are untrusted: modes, colours and
// depths outside what the game can use fall back to defaults or the
// engine's limit, and a skin name can never leave skins/.
#pragma once

#include <cstdint>

#include "records/book.h"

enum GameMode : int32_t {
    MODE_HUMAN_CPU = 0,
    MODE_HUMAN_HUMAN = 1,
    MODE_CPU_CPU = 2,
};
constexpr int GAME_MODE_COUNT = 3;

constexpr int UI_TEXT_SIZE = 128;
constexpr int PLAYER_NAME_MAX = 40;
constexpr int BOOK_MODE_MAX = BOOK_MODE_COUNT - 1;
// The deepest fixed depth accepted from the configuration (the engine's
// per-ply tables leave room for quiescence beyond it).
constexpr int DEPTH_LIMIT = 60;

struct TimeControlChoice {
    const char* name;  // as the menu and kestrel.cfg show it
    int32_t minutes;
    int32_t incrementSeconds;
};
constexpr int TIME_CONTROL_OFF = 0;
constexpr int TIME_CONTROL_COUNT = 7;
constexpr TimeControlChoice timeControls[TIME_CONTROL_COUNT] = {
    {"off", 0, 0},   {"1+0", 1, 0},     {"3+2", 3, 2},   {"5+0", 5, 0},
    {"10+0", 10, 0}, {"15+10", 15, 10}, {"30+0", 30, 0},
};

struct Settings {
    char fileName[UI_TEXT_SIZE];  // the game file the menu saves to
    int32_t gameMode;
    int32_t playerColor;  // the person's side in Human vs CPU
    int32_t sideColor;    // the colour at the bottom of the board
    int32_t searchDepth;  // 0: the engine plans its time
    // The computer's playing strength: a level's rating, 0 for the full
    // strength (files without the key play at full strength).
    int32_t strength;
    int32_t book;
    int32_t timeControl;  // index of timeControls
    int32_t showCoord;
    int32_t showLastMove;
    int32_t showHints;  // dots and rings on the squares a picked piece can reach
    int32_t showEvaluation;
    // Threads the computer thinks on; the processor count unless the
    // configuration says otherwise.
    int32_t searchThreads;
    // Kept for older files, which carry it; the game does not use it.
    int32_t level;
    char skinName[UI_TEXT_SIZE];
    // The person's name in saved games.
    char playerName[PLAYER_NAME_MAX + 1];
};

// Defined in settings.cpp: the settings in force.
extern Settings settings;

// The defaults; threads is the processor count to use.
Settings DefaultSettings(int threads);
// Values a file may hold that the game cannot use fall back to defaults.
void SanitizeSettings(Settings* s, int threads);
// A name that stays one directory below skins/.
bool IsSafeSkinName(const char* name);
// Sets the setting a kestrel.cfg key names from its text (keys ignore
// case); false for a key no setting has. Values are not checked here:
// SanitizeSettings does that once a file is read.
bool ApplySettingLine(Settings* s, const char* key, const char* text);
// Calls line once for every setting, as kestrel.cfg writes it (key, value
// text), in the file's order.
void SettingLines(const Settings& s,
                  void (*line)(void* context, const char* key, const char* value), void* context);
// Reads the file over *s (missing keys keep their values); false when the
// file cannot be opened.
bool ReadSettingsFile(const char* path, Settings* s, int threads);
// Writes every key; the file is replaced only once the new one is complete.
// False (and the old file untouched) when it cannot be written.
bool WriteSettingsFile(const char* path, const Settings& s);
// Hands the settings the engine reads between searches to it (the fixed
// depth, the book's choice, the threads).
void ApplySettingsToEngine(const Settings& s);
// A control by its menu name ("3+2"); anything else is no clock.
int ParseTimeControl(const char* text);

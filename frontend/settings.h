// The front end's settings record, its configuration file, skin colours and
// skin list, and the calls that push settings into the engine.
//
// kestrel.cfg (in the start directory) and each skin's skin.cfg are lines of
// key=value; keys ignore case, "#" starts a comment line, later lines win, a
// value "0x..." is hexadecimal. Values read from files are untrusted: modes,
// colours and depths outside what the game can use fall back to defaults or
// the engine's limit, and a skin name can never leave ./skins/.
#pragma once

#include <cstdint>

#include "records/book.h"

constexpr int MODE_HUMAN_CPU = 0;
constexpr int MODE_HUMAN_HUMAN = 1;
constexpr int MODE_CPU_CPU = 2;

constexpr int UI_TEXT_SIZE = 128;
constexpr int MAX_SKINS = 50;
constexpr int BOOK_MODE_MAX = BOOK_MODE_COUNT - 1;
// The deepest fixed depth accepted from the configuration (the engine's
// per-ply tables leave room for quiescence beyond it).
constexpr int DEPTH_LIMIT = 60;

struct UiState {
    char startDir[UI_TEXT_SIZE];
    char fileName[UI_TEXT_SIZE];
    int32_t cursorCol[2];
    int32_t cursorRow[2];
    int32_t selected;
    int32_t blackColor;
    int32_t whiteColor;
    int32_t selectColor;
    int32_t validColor;
    int32_t coordColor;
    int32_t lastColor;
    int32_t playerColor;
    int32_t sideColor;
    int32_t level;
    int32_t book;
    int32_t searchDepth;
    int32_t gameMode;
    int32_t showCoord;
    int32_t showLastMove;
    // Dots and rings on the squares a picked piece can reach.
    int32_t showHints;
    int32_t hintColor;
    int32_t checkColor;
    // Index of the time control (clock.h); 0: no clock.
    int32_t timeControl;
    // The engine's score beside the board.
    int32_t showEvaluation;
    // Threads the computer thinks on; the processor count unless the
    // configuration says otherwise.
    int32_t searchThreads;
    int32_t screenshotRequest;
    int32_t screenshotCounter;
    char skinName[UI_TEXT_SIZE];
    char* skinList[MAX_SKINS];
    int32_t skinCount;
};

// Defined in settings.cpp.
extern UiState ui;

// Frees the skin list and zeroes the record.
void ClearUiState();
// Defaults, skin list, kestrel.cfg, skin colours and images, then a new game.
void LoadSettings();
void SetDefaults();
void ReadConfig();
// 0 when written; the file is replaced only once the new one is complete.
int WriteConfig();
void ReadSkinConfig();
// 1 when the skin changed (its colours are read now, its images at the next
// draw); 0 when it is the current one or not an acceptable name.
int SetSkin(const char* name);
// A name that stays one directory below ./skins/.
int IsSafeSkinName(const char* name);
void ApplySettings();
void SetPlayerColor(int color);
void SetSearchDepth(int depth);
void SetBookMode(int mode);
// Path of kestrel.cfg in the start directory.
void ConfigPath(char* out, int size);

// The file browser and the load dialog of the menu.
//
// The browser lists one directory (".." first, then folders with a trailing
// "/", then files, each group in case-folded order), 20 lines at a time, and
// lets the player pick a file, enter folders and delete files. Listings hold
// at most DIR_MAX_ENTRIES entries; whatever a directory holds (unreadable
// entries, names of any bytes and length), the list stays within its tables.
#pragma once

#include "frontend/directory.h"

constexpr int SAVE_DIR_SIZE = 256;
// A directory path and one entry name.
constexpr int BROWSER_PATH_SIZE = SAVE_DIR_SIZE + DIR_NAME_SIZE;
constexpr int BROWSER_LINES = 20;
constexpr int BROWSER_COLUMNS = 30;

// Defined in browser.cpp.
extern DirEntry dirEntries[DIR_MAX_ENTRIES];
extern DirEntry* dirList[DIR_MAX_ENTRIES];
extern int dirCount;
extern int browserSelected;
extern char saveDir[SAVE_DIR_SIZE];
// The save folder itself: ".." goes up from its subfolders, never above it.
extern char saveRoot[SAVE_DIR_SIZE];

void ListDirectory(const char* path);
// Opens the load dialog over the menu; done gets 1 (loaded), -1 (the
// chosen file cannot be loaded) or 0 (cancelled). On success the menu's
// file name becomes the file's name.
void OpenLoadDialog(void (*done)(int outcome));
// Forgets the save folder and the highlighted line (as at program start).
void ResetBrowser();

/*
 * Runs the load dialog: a screen that lists one directory, moves a highlight over it by pad or
 * stylus, enters folders, loads a chosen game file and deletes files after a confirming question.
 * ListDirectory fills dirEntries and orders pointers to them in dirList. Drawing and input read
 * that list through browserSelected and the static visit state browse, and KeepInView clamps both
 * after each change. The folder last loaded from stays in saveDir between visits, and saveRoot
 * bounds how far ".." climbs; each visit ends in Finish, which closes the screen and reports the
 * outcome.
 */
#include "frontend/browser.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/input.h"
#include "frontend/model/game_files.h"
#include "frontend/model/settings.h"
#include "frontend/question.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"

// Entry storage; dirList holds the order shown, and a deletion shifts only the pointers.
DirEntry dirEntries[DIR_MAX_ENTRIES];
DirEntry* dirList[DIR_MAX_ENTRIES];
int dirCount = 0;
int browserSelected = 0;
// The folder the next dialog opens in, set to the current folder whenever a file there is chosen.
char saveDir[SAVE_DIR_SIZE] = "";
char saveRoot[SAVE_DIR_SIZE] = "";

static constexpr int LIST_TOP = 15;
static constexpr int LINE_HEIGHT = 10;
static constexpr int INFO_LEFT = 194, INFO_COLUMNS = 21, INFO_FOLDER_LINES = 3;
static constexpr int INFO_KEYS_TOP = 110;

// Fits "dir" + "name" into out (size bytes); 0 when it would not fit.
static int JoinPath(char* out, int size, const char* dir, const char* name) {
    // snprintf returns the length it needed, so a result below size means nothing was cut.
    return std::snprintf(out, size, "%s%s", dir, name) < size;
}

// The folder shown beside the list: from the save folder down, or the end
// of a path elsewhere.
static void FolderText(const char* cur, char* out, int size) {
    const size_t rootLength = std::strlen(saveRoot);
    // With saveRoot "./save/", the path "./save/games/" shows as "save/games/".
    if (rootLength && !std::strncmp(cur, saveRoot, rootLength)) {
        std::snprintf(out, size, "save/%s", cur + rootLength);
        return;
    }
    // The end of the path: what tells folders apart.
    const size_t n = std::strlen(cur), kept = std::min(n, size_t(size - 1));
    std::memcpy(out, cur + n - kept, kept);
    out[kept] = 0;
}

// Beside the list: where it is and which keys it takes (the delete question
// goes between the two).
static void DrawBrowserInfo(const char* cur) {
    const uint32_t cyan = MapColor(0, 255, 255), grey = MapColor(144, 144, 144);
    DrawTextOnPanel(0, 2, "Load game", cyan);
    DrawTextOnPanel(INFO_LEFT, LIST_TOP, "Folder:", cyan);
    // Three lines of 21 columns hold the folder text, which is cut to 63 bytes; the loop stops at
    // its end.
    char folder[INFO_COLUMNS * INFO_FOLDER_LINES + 1];
    FolderText(cur, folder, sizeof folder);
    for (int i = 0; i < INFO_FOLDER_LINES && i * INFO_COLUMNS < int(std::strlen(folder)); ++i) {
        char line[INFO_COLUMNS + 1];
        std::snprintf(line, sizeof line, "%.*s", INFO_COLUMNS, folder + i * INFO_COLUMNS);
        DrawTextOnPanel(INFO_LEFT, LIST_TOP + LINE_HEIGHT * (i + 1), line, grey);
    }
    static const char* const keys[] = {"X or tap twice: open", "A or MENU: back",
                                       "(right click: MENU)",  "UP/DOWN: move",
                                       "LEFT/RIGHT: 10 lines", "5: delete"};
    int y = INFO_KEYS_TOP;
    for (const char* k : keys) {
        DrawTextOnPanel(INFO_LEFT, y, k, grey);
        y += LINE_HEIGHT;
    }
}

static void DrawList(int top, const char* cur) {
    DrawHelpBackground();
    RestorePanelRect(0, LIST_TOP, 190, 200);
    DrawBrowserInfo(cur);
    const uint32_t cyan = MapColor(0, 255, 255), grey = MapColor(144, 144, 144);
    // At most 20 rows from top, fewer at the end of the list; names are cut to 30 characters.
    for (int i = 0; i < BROWSER_LINES && top + i < dirCount; ++i) {
        char line[BROWSER_COLUMNS + 1];
        std::snprintf(line, sizeof line, "%.30s", dirList[top + i]->name);
        PadText(line, BROWSER_COLUMNS);
        DrawTextOnPanel(0, LIST_TOP + LINE_HEIGHT * i, line,
                        top + i == browserSelected ? cyan : grey);
    }
}

// Keeps the highlight on the list and inside the 20 lines shown.
static void KeepInView(int* top) {
    *top = std::max(0, std::min(*top, dirCount - BROWSER_LINES));
    // With an empty list the highlight passes -1 and ends at 0.
    if (browserSelected >= dirCount) browserSelected = dirCount - 1;
    if (browserSelected < 0) browserSelected = 0;
    // With 50 entries, highlight 35 and top 10 move top to 16; highlight 5 and top 16 move top
    // back to 5 on the next line.
    if (browserSelected >= *top + BROWSER_LINES) *top = browserSelected - (BROWSER_LINES - 1);
    *top = std::min(*top, browserSelected);
}

// Lists the folder above cur (which ends in "/") and highlights the one we
// came from; never above root.
static void GoUp(char* cur, const char* root) {
    size_t n = std::strlen(cur);
    // At the root, or with a path too short to have a parent, nothing changes.
    if (!std::strcmp(cur, root) || n < 2) return;
    size_t cut = n - 1;  // the trailing "/"
    while (cut > 0 && cur[cut - 1] != '/') --cut;
    // For "./save/games/" the name kept is "games/" and cur is cut to "./save/"; folders are
    // listed with the same trailing slash, so the search below finds it.
    char left[DIR_NAME_SIZE];
    std::snprintf(left, sizeof left, "%s", cur + cut);
    cur[cut] = 0;
    ListDirectory(cur);
    browserSelected = 0;
    for (int i = 0; i < dirCount; ++i)
        if (!std::strcmp(dirList[i]->name, left)) browserSelected = i;
}

void ListDirectory(const char* path) {
    dirCount = 0;
    int first = 0;
    // The start folder "./" gets no ".." line; any other listing has it at index 0, outside the
    // sorted range.
    if (std::strcmp(path, "./") != 0) {
        std::snprintf(dirEntries[0].name, DIR_NAME_SIZE, "..");
        dirEntries[0].isDirectory = 1;
        dirList[0] = &dirEntries[0];
        dirCount = first = 1;
    }
    DIR* dir = opendir(path);
    // An unreadable folder lists only "..", or nothing at all for "./".
    if (!dir) return;
    while (dirCount < DIR_MAX_ENTRIES) {
        dirent* d = readdir(dir);
        if (!d) break;
        // A leading dot skips the name, which also drops the real "." and "..".
        if (d->d_name[0] == '.') continue;
        DirEntry& entry = dirEntries[dirCount];
        entry.isDirectory = IsDirectoryEntry(path, d->d_name, d->d_type);
        // Long names are cut to DIR_NAME_SIZE; the "/" on folders lets JoinPath produce a path
        // that again ends in "/".
        std::snprintf(entry.name, DIR_NAME_SIZE, entry.isDirectory ? "%s/" : "%s", d->d_name);
        dirList[dirCount] = &entry;
        ++dirCount;
    }
    closedir(dir);
    SortEntries(dirList, first, dirCount - 1);
}

namespace {

// One visit of the browser.
struct Browse {
    char cur[SAVE_DIR_SIZE];
    char root[SAVE_DIR_SIZE];  // never above it
    int top;
    ButtonRepeat repeat;
    // Called by Finish with 1, -1 or 0.
    void (*done)(int outcome);
    // Full path of the file the delete question is about, filled before asking.
    char deleting[BROWSER_PATH_SIZE];
};

}  // namespace

static Browse browse = {};

static void DrawBrowser() { DrawList(browse.top, browse.cur); }

static void Finish(int outcome) {
    // done is read first and called after the screen is closed, so the callback runs with the
    // browser gone.
    auto done = browse.done;
    CloseScreen();
    if (done) done(outcome);
}

// Loads the chosen file: only plain files (a pipe or a device would block
// or never end).
static void LoadChosen(const char* path) {
    struct stat st;
    // The path must stat as a regular file before LoadGameFile runs; any failure reports -1.
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode) || !LoadGameFile(path, PlatformTicks())) {
        Finish(-1);
        return;
    }
    const char* slash = std::strrchr(path, '/');
    // The menu keeps only the part after the last '/', at most 127 bytes.
    std::snprintf(settings.fileName, sizeof settings.fileName, "%.127s", slash ? slash + 1 : path);
    Finish(1);
}

static void DeleteAnswered(const QuestionAnswer& answer) {
    // Only an answer holding X deletes; any other leaves list and file as they are.
    if (!(answer.buttons & BTN_X)) return;
    const int at = browserSelected;
    if (at < 0 || at >= dirCount) return;
    // The highlighted pointer is dropped by moving the rest up one place; dirEntries keeps its
    // storage.
    std::memmove(&dirList[at], &dirList[at + 1], sizeof dirList[0] * (dirCount - at - 1));
    --dirCount;
    std::remove(browse.deleting);
    KeepInView(&browse.top);
}

static void BrowserInput(const InputEvent& ev) {
    uint32_t b = ev.buttons;
    if (ev.stylus) {
        // A tap highlights a line; a tap on the highlighted line (the
        // second of a double tap) opens it.
        const int shown = std::min(BROWSER_LINES, dirCount - browse.top);
        // Only taps on a listed line count; drags and taps above, below or past the last entry are
        // ignored.
        if (!(ev.stylus & STYLUS_TAP) || ev.y <= LIST_TOP || ev.y >= LIST_TOP + LINE_HEIGHT * shown)
            return;
        const int line = (ev.y - LIST_TOP) / LINE_HEIGHT + browse.top;
        RequestRedraw();
        if (line != browserSelected) {
            browserSelected = line;
            KeepInView(&browse.top);
            return;
        }
        b = BTN_X;
    } else if (!RepeatAct(&browse.repeat, ev.buttons, ev.time, MENU_REPEAT)) {
        return;
    }
    RequestRedraw();
    char* cur = browse.cur;
    const DirEntry* entry =
        browserSelected >= 0 && browserSelected < dirCount ? dirList[browserSelected] : nullptr;
    if (b & (BTN_X | BTN_B)) {
        if (entry && !entry->isDirectory) {
            char path[BROWSER_PATH_SIZE];
            // The checks run in order, so one press does one thing: X or B, then any press holding
            // 3 does nothing, then A or MENU, directions and 5. A file path that would not fit
            // skips the load and leaves the browser open.
            if (JoinPath(path, sizeof path, cur, entry->name)) {
                std::snprintf(saveDir, SAVE_DIR_SIZE, "%s", cur);
                LoadChosen(path);
                return;
            }
        } else if (entry && !std::strcmp(entry->name, "..")) {
            GoUp(cur, browse.root);
        } else if (entry) {
            // A folder whose path would not fit is not entered.
            char next[SAVE_DIR_SIZE];
            if (JoinPath(next, sizeof next, cur, entry->name)) {
                std::memcpy(cur, next, SAVE_DIR_SIZE);
                ListDirectory(cur);
                browserSelected = 0;
            }
        }
    } else if (b & BTN_3) {
    } else if (b & (BTN_A | BTN_MENU)) {
        Finish(0);
        return;
    } else if (b & BTN_UP) {
        // Steps past either end are clamped by KeepInView below.
        --browserSelected;
    } else if (b & BTN_DOWN) {
        ++browserSelected;
    } else if (b & BTN_LEFT) {
        browserSelected -= 10;
    } else if (b & BTN_RIGHT) {
        browserSelected += 10;
    } else if ((b & BTN_5) && entry && !entry->isDirectory &&
               JoinPath(browse.deleting, sizeof browse.deleting, cur, entry->name)) {
        // The answer arrives in DeleteAnswered, which removes browse.deleting.
        Ask(QuestionPlace::BROWSER, "Delete a file", "press X to confirm !", DeleteAnswered);
        return;
    }
    KeepInView(&browse.top);
}

static const Screen browserScreen = {"browser", BrowserInput, DrawBrowser, false};

void OpenLoadDialog(void (*done)(int outcome)) {
    if (!saveDir[0]) {
        // First visit: the save folder beside the program, or "./save/" when that path would not
        // fit; it becomes saveRoot too.
        if (!JoinPath(saveDir, sizeof saveDir, RunFolder(), "/save/"))
            std::snprintf(saveDir, sizeof saveDir, "./save/");
        std::memcpy(saveRoot, saveDir, sizeof saveRoot);
    }
    browse = {};
    browse.done = done;
    std::snprintf(browse.cur, sizeof browse.cur, "%s", saveDir);
    const size_t rootLength = std::strlen(saveRoot);
    // The climb stops at saveRoot when the start folder lies inside it, else at the start folder
    // itself.
    std::snprintf(
        browse.root, sizeof browse.root, "%s",
        rootLength && !std::strncmp(browse.cur, saveRoot, rootLength) ? saveRoot : browse.cur);
    ListDirectory(browse.cur);
    // The highlight is kept across visits; one past the list is reset, and KeepInView clamps the
    // rest.
    if (browserSelected > dirCount) browserSelected = 0;
    KeepInView(&browse.top);
    OpenScreen(&browserScreen);
}

void ResetBrowser() {
    saveDir[0] = 0;
    saveRoot[0] = 0;
    browserSelected = 0;
    dirCount = 0;
}

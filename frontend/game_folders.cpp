/*
 * Decides where the game reads its assets and where it keeps settings and saved games, then
 * creates the data folder and changes into it. ChooseGameFolders works from a FolderFacts record:
 * folder paths, environment values and a test for whether a folder is writable. SetUpGameFolders
 * fills that record from the running process, chooses the folders, creates and enters the data
 * folder, and then stores the asset folder. AssetPath and RunFolder build paths from the stored
 * folders.
 */
#include "frontend/game_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/program_folder.h"
#include "records/book.h"

static char assetFolder[FOLDER_PATH_SIZE] = ".";

// The working folder, when it stays so, is written "." so that its own
// length never matters.
static constexpr const char* WORKING = ".";

static bool HoldsAssets(const char* folder) {
    char mark[PATH_MAX];
    // A folder holds assets when ASSET_MARK is a regular file inside it. A mark path too long for
    // PATH_MAX counts as absent.
    if (std::snprintf(mark, sizeof mark, "%s/%s", folder, ASSET_MARK) >= int(sizeof mark))
        return false;
    struct stat st;
    return stat(mark, &st) == 0 && S_ISREG(st.st_mode);
}

static bool Fits(char* out, const char* text) {
    // On false, out holds a truncated copy, so callers must not use it.
    return std::snprintf(out, FOLDER_PATH_SIZE, "%s", text) < FOLDER_PATH_SIZE;
}

static bool TooLong(const char* folder, char* why, int whySize) {
    std::snprintf(why, whySize, "the game's folder %.60s... is longer than %d characters", folder,
                  FOLDER_PATH_SIZE - 1);
    // Always returns false, so callers can return its result directly once the message is written.
    return false;
}

// $XDG_DATA_HOME/kestrel, or ~/.local/share/kestrel: relative settings are
// ignored, as the XDG base-directory rules ask.
static bool PlayerFolder(const FolderFacts& facts, char* out, char* why, int whySize) {
    int n;
    // Only absolute values count; a relative XDG_DATA_HOME falls through to HOME.
    if (facts.xdgDataHome && facts.xdgDataHome[0] == '/') {
        n = std::snprintf(out, FOLDER_PATH_SIZE, "%s/kestrel", facts.xdgDataHome);
    } else if (facts.home && facts.home[0] == '/') {
        n = std::snprintf(out, FOLDER_PATH_SIZE, "%s/.local/share/kestrel", facts.home);
    } else {
        std::snprintf(why, whySize,
                      "neither XDG_DATA_HOME nor HOME names a folder (a path from /) to keep "
                      "your settings and games in");
        return false;
    }
    if (n >= FOLDER_PATH_SIZE) {
        std::snprintf(why, whySize,
                      "the folder for your settings and games, %.60s..., is longer "
                      "than %d characters",
                      out, FOLDER_PATH_SIZE - 1);
        return false;
    }
    return true;
}

bool ChooseGameFolders(const FolderFacts& facts, GameFolders* out, char* why, int whySize) {
    why[0] = 0;
    // The game's own folder: where it runs, then where the program is.
    const char* own[2] = {facts.workingFolder, facts.programFolder};
    // The first candidate that holds assets decides. The exception is a writable candidate whose
    // path is too long, in which case the next candidate is tried.
    for (const char* folder : own) {
        if (!folder || !HoldsAssets(folder)) continue;
        if (facts.writable(folder)) {
            if (folder == facts.workingFolder) folder = WORKING;
            if (!Fits(out->assets, folder)) continue;
            // A writable asset folder also serves as the data folder.
            std::memcpy(out->data, out->assets, sizeof out->data);
            return true;
        }
        if (!Fits(out->assets, folder)) return TooLong(folder, why, whySize);
        // Assets were found but the folder is not writable, so settings and games go to the
        // player's folder.
        return PlayerFolder(facts, out->data, why, whySize);
    }
    // Installed: <prefix>/games/kestrel with <prefix>/share/games/kestrel.
    char installed[PATH_MAX];
    if (facts.programFolder &&
        InstalledFilesFolder(facts.programFolder, installed, sizeof installed) &&
        HoldsAssets(installed)) {
        if (!Fits(out->assets, installed)) return TooLong(installed, why, whySize);
        return PlayerFolder(facts, out->data, why, whySize);
    }
    std::snprintf(why, whySize,
                  "cannot find the game's pictures (%s) in the working folder%s%.100s; run it "
                  "from the folder that holds skins/, or install it",
                  ASSET_MARK, facts.programFolder ? ", nor beside the program in " : "",
                  facts.programFolder ? facts.programFolder : "");
    return false;
}

bool MakeDataFolder(const char* folder, char* why, int whySize) {
    char path[FOLDER_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", folder);
    // Each parent in turn, then the folder itself.
    for (char* p = path + 1;; ++p) {
        if (*p != '/' && *p != 0) continue;
        char kept = *p;
        *p = 0;
        // An existing folder is accepted at any level. The check below catches a name that exists
        // as a file rather than a folder.
        if (mkdir(path, 0755) != 0 && errno != EEXIST) {
            std::snprintf(why, whySize, "cannot make the folder %s for your settings and games: %s",
                          path, std::strerror(errno));
            return false;
        }
        *p = kept;
        // The terminator has just been restored, so the loop stops after making the full path.
        if (!kept) break;
    }
    struct stat st;
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::snprintf(why, whySize, "%s, meant for your settings and games, is not a folder",
                      folder);
        return false;
    }
    if (access(folder, W_OK | X_OK) != 0) {
        std::snprintf(why, whySize, "cannot write in %s, the folder for your settings and games",
                      folder);
        return false;
    }
    return true;
}

bool SetUpGameFolders() {
    char programFolder[PATH_MAX];
    const char* program =
        ProgramFolder(programFolder, sizeof programFolder) ? programFolder : nullptr;
    char working[PATH_MAX];
    // When the current folder's name cannot be read, the working folder is written ".".
    if (!getcwd(working, sizeof working)) std::snprintf(working, sizeof working, "%s", WORKING);
    FolderFacts facts = {working, program, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                         [](const char* folder) { return access(folder, W_OK | X_OK) == 0; }};
    GameFolders folders;
    char why[256];
    if (!ChooseGameFolders(facts, &folders, why, sizeof why)) {
        std::fprintf(stderr, "kestrel: %s\n", why);
        return false;
    }
    // A data folder written "." is the working folder itself, so nothing is created or entered.
    if (std::strcmp(folders.data, WORKING) != 0) {
        struct stat st;
        // Tested before MakeDataFolder, so the notice below is printed only for a folder that this
        // run created.
        bool fresh = stat(folders.data, &st) != 0;
        if (!MakeDataFolder(folders.data, why, sizeof why)) {
            std::fprintf(stderr, "kestrel: %s\n", why);
            return false;
        }
        // After this change, relative paths resolve inside the data folder.
        if (chdir(folders.data) != 0) {
            std::fprintf(stderr, "kestrel: cannot change to %s: %s\n", folders.data,
                         std::strerror(errno));
            return false;
        }
        if (fresh) std::printf("kestrel: made %s for your settings and games\n", folders.data);
    }
    // The asset folder relative to the new working folder.
    bool same = !std::strcmp(folders.assets, folders.data);
    SetAssetFolder(same ? WORKING : folders.assets);
    // The book folder is set only when the assets live apart from the data folder.
    if (!same) SetBookFolder(folders.assets);
    return true;
}

bool AssetPath(char* out, int size, const char* relative) {
    // The working folder gets an explicit "./" prefix. A truncated result or an encoding error
    // makes AssetPath return false.
    int n = std::strcmp(assetFolder, WORKING) == 0
                ? std::snprintf(out, size, "./%s", relative)
                : std::snprintf(out, size, "%s/%s", assetFolder, relative);
    return n >= 0 && n < size;
}

const char* AssetFolder() { return assetFolder; }

void SetAssetFolder(const char* folder) {
    std::snprintf(assetFolder, sizeof assetFolder, "%s", folder);
}

static char runFolder[FOLDER_PATH_SIZE * 2] = ".";

void SetRunFolder(const char* path) {
    // A folder too long for the record would turn every path into one at
    // the file system's root; the relative "." keeps them in place.
    if (!path || std::snprintf(runFolder, sizeof runFolder, "%s", path) >= int(sizeof runFolder))
        std::snprintf(runFolder, sizeof runFolder, ".");
}

const char* RunFolder() { return runFolder; }

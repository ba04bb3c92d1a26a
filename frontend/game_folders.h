// Where the game reads its pictures and texts (the asset folder: skins/,
// graphics/, help.txt, book.dat) and where it keeps the player's files (the
// data folder: kestrel.cfg, save/, scr/, players.dat, the logs).
//
// A folder that holds the assets and can be written is both, as on the
// handheld, where the game lives in one folder on the memory card: the
// working folder first (the source tree, an unpacked package), then the
// program's own folder (the package's game started from elsewhere). An
// installed game reads its assets from <prefix>/share/games/kestrel beside
// <prefix>/games or <prefix>/bin, and keeps the player's files in
// $XDG_DATA_HOME/kestrel (~/.local/share/kestrel by default), as it does when
// the folder holding the assets cannot be written.
//
// At start-up the data folder becomes the working folder, so every file the
// engine and the front end write by a relative name lands there; assets are
// read through AssetPath().
#pragma once

// Both folders must fit the front end's start-folder record.
constexpr int FOLDER_PATH_SIZE = 128;
// A file whose presence marks a folder as holding the game's assets.
constexpr const char* ASSET_MARK = "skins/default/board.png";

// What the choice is made from; the nullable texts are "not set".
struct FolderFacts {
    const char* workingFolder;  // the working folder's path, never null
    const char* programFolder;  // folder of the running program, or null
    const char* xdgDataHome;    // $XDG_DATA_HOME, or null
    const char* home;           // $HOME, or null
    // True when the game may create and replace files in the folder.
    bool (*writable)(const char* folder);
};

struct GameFolders {
    char assets[FOLDER_PATH_SIZE];
    char data[FOLDER_PATH_SIZE];
};

// Chooses the two folders; false with a one-line reason in why.
bool ChooseGameFolders(const FolderFacts& facts, GameFolders* out, char* why, int whySize);
// Creates the folder and its missing parents (mode 0755). True when it
// exists as a writable folder afterwards; false with a one-line reason in why.
bool MakeDataFolder(const char* folder, char* why, int whySize);
// From the process: chooses the folders, creates the data folder, makes it
// the working folder and points asset look-ups and the opening book at the
// asset folder. False after a message on standard error.
bool SetUpGameFolders();

// "<asset folder>/<relative>" into out (the relative name alone while the
// assets are in the working folder); false when it does not fit.
bool AssetPath(char* out, int size, const char* relative);
// The asset folder as set up ("." until then).
const char* AssetFolder();
void SetAssetFolder(const char* folder);

// The folder the game keeps the player's files in, as an absolute path
// when it fits (the working folder at start-up; "." until set).
void SetRunFolder(const char* path);
const char* RunFolder();

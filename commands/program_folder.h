// Where the running program lives, and where an installed copy keeps the
// files it reads (the opening book, and the game's pictures): programs go to
// <prefix>/games or <prefix>/bin, those files to <prefix>/share/games/kestrel.
#pragma once

constexpr const char* INSTALLED_FILES_FOLDER = "share/games/kestrel";

// The folder of the running program, e.g. "/usr/games". 1, or 0 when it
// cannot be told or does not fit.
int ProgramFolder(char* out, int size);
// "<prefix>/share/games/kestrel" for a program folder "<prefix>/<name>".
// 1, or 0 when the folder has no parent or the result does not fit.
int InstalledFilesFolder(const char* programFolder, char* out, int size);
// Lets the book be found in the installed folder of this program when there
// is one with a book.dat (the working folder's book.dat still comes first).
void UseInstalledBook();

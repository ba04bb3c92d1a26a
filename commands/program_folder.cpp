/*
 * Finds the running program's folder through /proc/self/exe, derives the installed share folder
 * from that folder's parent, and points the book there when a regular book file exists in it.
 */
#include "commands/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "records/book.h"

int ProgramFolder(char* out, int size) {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    char* slash = std::strrchr(path, '/');
    // A program directly under "/" has no usable folder, because cutting at its slash would leave
    // an empty path.
    if (!slash || slash == path) return 0;
    *slash = 0;
    // snprintf returns the full length it needed, so a result that would be truncated gives 0.
    return std::snprintf(out, size, "%s", path) < size;
}

int InstalledFilesFolder(const char* programFolder, char* out, int size) {
    const char* slash = std::strrchr(programFolder, '/');
    if (!slash) return 0;
    int prefixLength = int(slash - programFolder);
    // For "/usr/games" the prefix length is 4, which gives "/usr/share/games/kestrel".
    return std::snprintf(out, size, "%.*s/%s", prefixLength, programFolder,
                         INSTALLED_FILES_FOLDER) < size;
}

void UseInstalledBook() {
    char program[PATH_MAX], folder[PATH_MAX], book[PATH_MAX + 16];
    if (!ProgramFolder(program, sizeof program) ||
        !InstalledFilesFolder(program, folder, sizeof folder))
        return;
    std::snprintf(book, sizeof book, "%s/%s", folder, BOOK_FILE_NAME);
    struct stat st;
    if (stat(book, &st) == 0 && S_ISREG(st.st_mode)) SetBookFolder(folder);
}

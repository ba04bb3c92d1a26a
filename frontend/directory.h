// Directory listings shared by the skin list and the file browser: entries
// with their type, and the one ordering both show them in.
#pragma once

constexpr int DIR_NAME_SIZE = 258;  // a 255-byte name, "/" and the terminator
constexpr int DIR_MAX_ENTRIES = 2048;

struct DirEntry {
    char name[DIR_NAME_SIZE];
    int isDirectory;
};

// Names of the subdirectories of `path`, each with a trailing "/", sorted,
// as owned copies in out[0..n-1] (at most maxCount); returns n, 0 when the
// directory cannot be opened.
int ListSubdirectories(const char* path, int maxCount, char** out);
// Orders entries[first..last]: directories before other entries, then by the
// case-folded name key (Shift JIS double bytes kept whole, bytes compared as
// signed). Equal keys end in no particular order.
void SortEntries(DirEntry** entries, int first, int last);
// <0, 0, >0 like strcmp, by the sort key of the two names.
int CompareNameKeys(const char* a, const char* b);
// True when a directory entry of this type (or, when unknown, the path) is a directory.
bool IsDirectoryEntry(const char* dirPath, const char* name, unsigned char type);

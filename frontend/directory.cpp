/*
 * Lists the subdirectories of a folder and orders directory entries. Each name becomes a
 * comparison key: ASCII letters are upper-cased and Shift JIS two-byte characters are copied
 * whole. Keys compare byte by byte as signed chars, and directories sort ahead of other entries.
 * ListSubdirectories reads the folder into a fixed-size entry array, sorts pointers into it with
 * SortEntries, and returns strdup copies that the caller frees.
 */
#include "frontend/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Lead bytes of a Shift JIS two-byte character; the byte that follows one is copied as is and
// never case-folded.
static bool IsShiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

static void MakeKey(const char* name, signed char* key) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    // The key is never longer than the name plus its terminator, so it fits in the doubled key
    // buffers of CompareNameKeys.
    while (*p) {
        if (IsShiftJisLead(*p) && p[1]) {
            *key++ = static_cast<signed char>(*p++);
            *key++ = static_cast<signed char>(*p++);
        } else {
            unsigned char c = *p++;
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
            *key++ = static_cast<signed char>(c);
        }
    }
    *key = 0;
}

static bool EntryBefore(const DirEntry* a, const DirEntry* b) {
    if (a->isDirectory != b->isDirectory) return a->isDirectory != 0;
    return CompareNameKeys(a->name, b->name) < 0;
}

int CompareNameKeys(const char* a, const char* b) {
    signed char ka[DIR_NAME_SIZE * 2], kb[DIR_NAME_SIZE * 2];
    // Names longer than an entry can hold are compared on their first bytes.
    char ca[DIR_NAME_SIZE], cb[DIR_NAME_SIZE];
    std::snprintf(ca, sizeof ca, "%s", a);
    std::snprintf(cb, sizeof cb, "%s", b);
    MakeKey(ca, ka);
    MakeKey(cb, kb);
    int i = 0;
    while (ka[i] && ka[i] == kb[i]) ++i;
    // Bytes at or above 0x80 are negative as signed char, so such names sort before ASCII ones: a
    // key byte 0x81 is -127, below 'A' (65). Letters compare without regard to case: "b" and "A"
    // give the keys "B" and "A", a difference of 1, so "A" comes first.
    return ka[i] - kb[i];
}

void SortEntries(DirEntry** entries, int first, int last) {
    int n = last - first + 1;
    if (n < 2) return;
    // The shuffle decides the order of entries with equal keys.
    for (int i = 0; i <= n - 2; ++i)
        std::swap(entries[first + i], entries[first + std::rand() % (n - 1)]);
    std::stable_sort(entries + first, entries + last + 1, EntryBefore);
}

bool IsDirectoryEntry(const char* dirPath, const char* name, unsigned char type) {
    if (type == DT_DIR) return true;
    if (type != DT_UNKNOWN && type != DT_LNK) return false;
    // File systems that do not report types, and links: ask the file itself.
    char path[1024];
    // A path that does not fit the buffer is treated as not a directory.
    if (std::snprintf(path, sizeof path, "%s/%s", dirPath, name) >= int(sizeof path)) return false;
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int ListSubdirectories(const char* path, int maxCount, char** out) {
    DIR* dir = opendir(path);
    if (!dir) return 0;
    int limit = std::min(maxCount, DIR_MAX_ENTRIES);
    // At least one slot is allocated, so a maxCount of 0 still gives valid arrays to delete.
    DirEntry* entries = new DirEntry[std::max(limit, 1)];
    DirEntry** order = new DirEntry*[std::max(limit, 1)];
    int n = 0;
    while (n < limit) {
        dirent* d = readdir(dir);
        if (!d) break;
        // Skips ".", ".." and every other name beginning with a dot.
        if (d->d_name[0] == '.') continue;
        if (!IsDirectoryEntry(path, d->d_name, d->d_type)) continue;
        std::snprintf(entries[n].name, DIR_NAME_SIZE, "%s/", d->d_name);
        entries[n].isDirectory = 1;
        order[n] = &entries[n];
        ++n;
    }
    closedir(dir);
    SortEntries(order, 0, n - 1);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        char* copy = strdup(order[i]->name);
        // A failed copy is dropped, so the count returned can be lower than the number of folders
        // read.
        if (copy) out[kept++] = copy;
    }
    delete[] order;
    delete[] entries;
    return kept;
}

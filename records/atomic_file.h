// Files written whole or not at all.
//
// Every file the program writes (saved games, EPD positions, the opening
// book, the players list, the game's settings and screenshots) is written
// through one mechanism: the new content goes to a temporary file in the
// target's own folder, is flushed to the disk, and is renamed over the
// target. A crash, a kill or a full disk at any instant leaves the target as
// it was before or as it is after, never in between; a failure removes the
// temporary and keeps the system's reason for one line of message.
//
// Use:
//     AtomicFile out;
//     if (!OpenAtomicFile(out, path, WriteMode::APPEND)) { say out.reason; }
//     ... write to out.file (or, for a writer that takes a path, to
//         out.temporary) ...
//     if (!CommitAtomicFile(out)) { say out.reason; }
// A writer that gives up calls AbandonAtomicFile instead of committing.
#pragma once

#include <climits>
#include <cstdio>

enum class WriteMode {
    REPLACE,  // the new content is the whole file
    APPEND,   // the temporary starts as a copy of the file there (if any)
};

// Where a write can fail; a test's fault hook picks one.
enum class WriteStage {
    OPEN,    // looking at the target, creating the temporary, copying
    WRITE,   // the content reaching the temporary (flush)
    SYNC,    // the temporary reaching the disk
    RENAME,  // the temporary taking the target's place
};

constexpr size_t WRITE_REASON_SIZE = 128;

struct AtomicFile {
    FILE* file;                      // the temporary, open for reading and writing
    char target[PATH_MAX];           // the file replaced (a symbolic link's end)
    char temporary[PATH_MAX];        // beside it, hidden: ".NAME.XXXXXX"
    char reason[WRITE_REASON_SIZE];  // why the write failed, empty while it has not
};

// Creates the temporary beside path (in APPEND mode holding path's present
// content) and opens it at its end. False, with the reason, when the target
// is not a regular file, its folder is missing, read-only or not ours, or the
// copy fails; nothing is left behind then.
bool OpenAtomicFile(AtomicFile& out, const char* path, WriteMode mode);
// Flushes and syncs the temporary, gives it the target's permissions and
// renames it over the target. False, with the reason, when any step fails
// (a write error met earlier on out.file included): the temporary is removed
// and the target is as it was.
bool CommitAtomicFile(AtomicFile& out);
// Closes and removes the temporary; the target is untouched.
void AbandonAtomicFile(AtomicFile& out);

// Set by tests: called at each stage of a write; a non-zero errno makes that
// stage fail with it, as a full disk or a read-only mount would.
extern int (*writeFaultHook)(WriteStage stage);

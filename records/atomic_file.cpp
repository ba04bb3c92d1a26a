#include "records/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

int (*writeFaultHook)(WriteStage stage) = nullptr;

static void SetReason(AtomicFile& out, const char* text) {
    std::snprintf(out.reason, sizeof out.reason, "%s", text);
}

// Whether the fault hook makes this stage fail (errno set as the system
// would); checked before the stage's own step, which then does not happen.
static bool Injected(WriteStage stage) {
    int error = writeFaultHook ? writeFaultHook(stage) : 0;
    if (error) errno = error;
    return error != 0;
}

// Keeps the system's reason for the step that failed; always false.
static bool Fail(AtomicFile& out) {
    if (!out.reason[0]) SetReason(out, std::strerror(errno ? errno : EIO));
    return false;
}

// The file a path finally names: a save through a symbolic link replaces
// what the link points at, not the link.
static void ResolveTarget(AtomicFile& out, const char* path) {
    std::snprintf(out.target, sizeof out.target, "%s", path);
    struct stat st;
    if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return;
    char resolved[PATH_MAX];
    if (realpath(path, resolved)) std::snprintf(out.target, sizeof out.target, "%s", resolved);
}

// The hidden temporary's name in the target's folder.
static bool TemporaryName(AtomicFile& out) {
    const char* slash = std::strrchr(out.target, '/');
    int folder = slash ? int(slash - out.target) + 1 : 0;
    int n = std::snprintf(out.temporary, sizeof out.temporary, "%.*s.%s.XXXXXX", folder, out.target,
                          out.target + folder);
    if (n < 0 || size_t(n) >= sizeof out.temporary) {
        errno = ENAMETOOLONG;
        return false;
    }
    return true;
}

// Copies the target's content into the temporary, for an append: in the
// kernel where it can (a big database is copied on every save), else through
// a buffer. The stream is left at the copy's end.
static bool CopyOld(int from, FILE* to) {
    constexpr size_t CHUNK = 1 << 20;
    int fd = fileno(to);
    bool kernel = true;
    for (;;) {
        ssize_t got = kernel ? copy_file_range(from, nullptr, fd, nullptr, CHUNK, 0) : -1;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && kernel &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            kernel = false;
            continue;
        }
        if (kernel) {
            if (got < 0) return false;
            if (got == 0) break;
            continue;
        }
        static char chunk[64 * 1024];
        got = read(from, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(fd, chunk + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return false;
            done += put;
        }
    }
    return std::fseek(to, 0, SEEK_END) == 0;
}

bool OpenAtomicFile(AtomicFile& out, const char* path, WriteMode mode) {
    out.file = nullptr;
    out.reason[0] = 0;
    out.temporary[0] = 0;
    ResolveTarget(out, path);
    struct stat st;
    const bool exists = stat(out.target, &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        SetReason(out, std::strerror(EISDIR));
        return false;
    }
    // A device or a pipe cannot be replaced by a rename, and must not be.
    if (exists && !S_ISREG(st.st_mode)) {
        SetReason(out, "not a regular file");
        return false;
    }
    if (Injected(WriteStage::OPEN)) return Fail(out);
    int old = -1;
    if (exists && mode == WriteMode::APPEND) {
        old = open(out.target, O_RDONLY);
        if (old < 0) return Fail(out);
    }
    int fd = -1;
    bool failed = !TemporaryName(out) || (fd = mkstemp(out.temporary)) < 0;
    if (!failed) out.file = fdopen(fd, "w+b");
    if (!failed && !out.file) {
        close(fd);
        failed = true;
    }
    if (!failed && old >= 0) failed = !CopyOld(old, out.file);
    if (old >= 0) close(old);
    if (failed) {
        Fail(out);
        if (fd >= 0) {
            char reason[WRITE_REASON_SIZE];
            std::memcpy(reason, out.reason, sizeof reason);
            AbandonAtomicFile(out);
            std::memcpy(out.reason, reason, sizeof reason);
        }
        out.temporary[0] = 0;
        return false;
    }
    return true;
}

// The permissions the file ends with: the old file's, or what a newly
// created file gets under the process's mask (mkstemp's are owner-only).
static void TakeOverPermissions(const AtomicFile& out, int fd) {
    struct stat st;
    if (stat(out.target, &st) == 0) {
        if (fchmod(fd, st.st_mode & 07777) == 0 && geteuid() == 0)
            (void)!fchown(fd, st.st_uid, st.st_gid);
        return;
    }
    mode_t mask = umask(0);
    umask(mask);
    (void)!fchmod(fd, 0666 & ~mask);
}

// The rename itself reaches the disk with the folder.
static void SyncFolder(const char* target) {
    const char* slash = std::strrchr(target, '/');
    char folder[PATH_MAX];
    if (!slash)
        std::snprintf(folder, sizeof folder, ".");
    else
        std::snprintf(folder, sizeof folder, "%.*s", int(slash - target) + 1, target);
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)!fsync(fd);
    close(fd);
}

bool CommitAtomicFile(AtomicFile& out) {
    if (!out.file) {
        if (!out.reason[0]) SetReason(out, std::strerror(EBADF));
        return false;
    }
    // A write that failed earlier (a full disk) fails again here with its
    // reason.
    errno = 0;
    bool failed =
        Injected(WriteStage::WRITE) || std::fflush(out.file) != 0 || std::ferror(out.file) != 0;
    int fd = fileno(out.file);
    if (!failed) failed = Injected(WriteStage::SYNC) || fsync(fd) != 0;
    if (!failed) {
        TakeOverPermissions(out, fd);
        failed = std::fclose(out.file) != 0;
        out.file = nullptr;
    }
    if (!failed)
        failed = Injected(WriteStage::RENAME) || std::rename(out.temporary, out.target) != 0;
    if (failed) {
        Fail(out);
        AbandonAtomicFile(out);
        return false;
    }
    out.temporary[0] = 0;
    SyncFolder(out.target);
    return true;
}

void AbandonAtomicFile(AtomicFile& out) {
    if (out.file) std::fclose(out.file);
    out.file = nullptr;
    if (out.temporary[0]) {
        int saved = errno;
        unlink(out.temporary);
        errno = saved;
    }
    out.temporary[0] = 0;
}

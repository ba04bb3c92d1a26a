// Saves that leave the old file or the new one, never a broken one, and say
// why they failed.
#include "records/atomic_file.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "records/epdfile.h"
#include "records/pgn.h"
#include "records_fixture.h"

namespace {

constexpr const char* OLD_GAME =
    "[Event \"Old\"]\n[Result \"1-0\"]\n\n1. e4 {an old comment} e5 1-0\n";

class AtomicFileTest : public RecordsTest {
   protected:
    void TearDown() override {
        writeFaultHook = nullptr;
        RecordsTest::TearDown();
    }
    // The names in a folder, sorted.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Save(const std::string& path) {
        return CapturedStdout([&] { PgnSaveCommand(path.c_str()); });
    }
};

// A small file system of its own that can be filled or made read-only
// (only where the tests may mount one).
struct SmallFileSystem {
    std::string folder;
    bool mounted = false;
    explicit SmallFileSystem(const char* options) {
        folder = (std::filesystem::current_path() / "small").string();
        std::filesystem::create_directory(folder);
        mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
    }
    void ReadOnly() { mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr); }
    ~SmallFileSystem() {
        if (mounted) umount(folder.c_str());
    }
};

}  // namespace

TEST_F(AtomicFileTest, AppendAndReplaceWriteTheWholeFileAndLeaveNothingBeside) {
    WriteFile("games.pgn", OLD_GAME);
    ::chmod("games.pgn", 0640);
    LoadPgn("games.pgn");
    EXPECT_EQ(WritePgn("games.pgn", nullptr, 1), 0);
    std::string twice = ReadFile("games.pgn");
    EXPECT_EQ(twice.substr(0, std::strlen(OLD_GAME)), OLD_GAME);
    EXPECT_NE(twice.find("[Event \"Old\"]", 10), std::string::npos);
    EXPECT_EQ(Names("."), (std::vector<std::string>{"games.pgn"}));
    struct stat st;
    ASSERT_EQ(stat("games.pgn", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's permissions are kept";

    EXPECT_EQ(WritePgn("games.pgn", nullptr, 0), 0);
    EXPECT_EQ(ReadFile("games.pgn"), twice.substr(std::strlen(OLD_GAME) + 1));

    // A save through a link replaces the file it points at; the link stays.
    std::filesystem::create_symlink("games.pgn", "link.pgn");
    EXPECT_EQ(WritePgn("link.pgn", nullptr, 1), 0);
    EXPECT_TRUE(std::filesystem::is_symlink("link.pgn"));
    EXPECT_GT(ReadFile("games.pgn").size(), twice.size() / 2 + 10);
}

// Every stage of a write can fail: the reason is the system's, in one line,
// and the earlier file is exactly as it was, with no temporary beside it.
TEST_F(AtomicFileTest, AFailedSaveSaysWhyAndKeepsTheEarlierFile) {
    struct Case {
        WriteStage stage;
        int error;
        const char* said;
    };
    const Case cases[] = {
        {WriteStage::OPEN, EROFS, "Cannot write to file games.pgn: Read-only file system\n"},
        {WriteStage::OPEN, EACCES, "Cannot write to file games.pgn: Permission denied\n"},
        {WriteStage::WRITE, ENOSPC, "Error writing to file games.pgn: No space left on device\n"},
        {WriteStage::SYNC, EIO, "Error writing to file games.pgn: Input/output error\n"},
        {WriteStage::RENAME, EXDEV, "Error writing to file games.pgn: Invalid cross-device link\n"},
    };
    static WriteStage failing;
    static int error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        WriteFile("games.pgn", OLD_GAME);
        failing = c.stage;
        error = c.error;
        writeFaultHook = [](WriteStage stage) { return stage == failing ? error : 0; };
        EXPECT_EQ(Save("games.pgn"), c.said);
        EXPECT_EQ(ReadFile("games.pgn"), OLD_GAME);
        EXPECT_EQ(Names("."), (std::vector<std::string>{"games.pgn"}));
        writeFaultHook = nullptr;
    }
}

TEST_F(AtomicFileTest, PathsThatCannotBeWrittenSayWhy) {
    std::filesystem::create_directory("folder.pgn");
    struct Case {
        const char* path;
        const char* said;
    };
    const Case cases[] = {
        {"missing/games.pgn",
         "Cannot write to file missing/games.pgn: No such file or directory\n"},
        {"folder.pgn", "Cannot write to file folder.pgn: Is a directory\n"},
        {"/dev/null", "Cannot write to file /dev/null: not a regular file\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Save(c.path), c.said);
    EXPECT_EQ(CapturedStdout([] { EpdSaveCommand("missing/x.epd"); }),
              "Cannot write to file missing/x.epd: No such file or directory\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // A host that shows its own message gets the reason too.
    char reason[WRITE_REASON_SIZE] = "";
    CapturedStdout([&] { EXPECT_EQ(WritePgn("missing/g.pgn", nullptr, 0, reason), -1); });
    EXPECT_STREQ(reason, "No such file or directory");
}

// The real thing: a file system that fills up in the middle of a save, and
// one mounted read-only.
TEST_F(AtomicFileTest, AFullOrReadOnlyFileSystemKeepsTheEarlierFile) {
    SmallFileSystem small("size=16k");
    if (!small.mounted) GTEST_SKIP() << "no right to mount a file system here";
    const std::string path = small.folder + "/games.pgn";
    // Most of the room is taken by the file itself: its copy cannot fit.
    std::string old;
    while (old.size() < 10000) old += OLD_GAME;
    WriteFile(path, old);
    std::string said = Save(path);
    EXPECT_EQ(said.substr(said.find(':')), ": No space left on device\n") << said;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Names(small.folder), (std::vector<std::string>{"games.pgn"}));
    // An EPD append on the full disk keeps its file too.
    said = CapturedStdout([&] { EpdSaveCommand(path.c_str()); });
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    EXPECT_EQ(ReadFile(path), old);

    small.ReadOnly();
    EXPECT_EQ(Save(path), "Cannot write to file " + path + ": Read-only file system\n");
    EXPECT_EQ(ReadFile(path), old);
}

// The installed-files folder that goes with a program's folder.
#include "commands/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

// InstalledFilesFolder replaces the last folder of the program's path with share/games/kestrel.
// The size includes the terminating byte: /usr/share/games/kestrel is 24 characters, so 25 fits
// and 24 is refused.
TEST(ProgramFolder, InstalledFilesFolderBesideTheProgramsFolder) {
    struct Case {
        const char* program;
        int size;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"/usr/games", 64, "/usr/share/games/kestrel"},
        {"/home/me/my games/bin", 64, "/home/me/my games/share/games/kestrel"},
        {"/games", 64, "/share/games/kestrel"},
        {"games", 64, nullptr},       // no parent to go up to
        {"/usr/games", 24, nullptr},  // one byte short
        {"/usr/games", 25, "/usr/share/games/kestrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        char out[64] = "unchanged";
        int ok = InstalledFilesFolder(c.program, out, c.size);
        EXPECT_EQ(ok, c.expected != nullptr);
        if (c.expected) {
            EXPECT_STREQ(out, c.expected);
        }
    }
}

TEST(ProgramFolder, IsTheFolderOfThisTestProgram) {
    char folder[4096];
    ASSERT_EQ(ProgramFolder(folder, sizeof folder), 1);
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    // The folder has no trailing slash and is where the running executable lies; a 4-byte buffer
    // cannot hold it, so the call returns 0.
    EXPECT_EQ(std::string(self), std::string(folder) + "/test_commands");
    EXPECT_EQ(ProgramFolder(folder, 4), 0);
}

}  // namespace

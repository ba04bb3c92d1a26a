// Where the game finds its assets and keeps the player's files: the source
// tree and the handheld package (one folder for both), an installed game
// (assets under share/games/kestrel, player's files under XDG), and what
// happens when no folder fits.
#include "frontend/game_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/test_helpers.h"

namespace {

namespace fs = std::filesystem;

// Folder strings that FakeWritable refuses; a folder matches only as the exact same string, so the
// test adds the working path exactly as it builds it.
std::set<std::string> readOnly;  // folders the fake writability test refuses
// Stands in for the writability check that FolderFacts carries: every folder is writable unless
// its exact string is in readOnly.
bool FakeWritable(const char* folder) { return !readOnly.count(folder); }

class GameFoldersTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // A blank in every path, as in "/home/me/my games/kestrel".
        scratch.Enter("kestrel folders");
        root = scratch.root.string();
        // readOnly is shared by all tests, so refusals left over from an earlier test are cleared
        // here.
        readOnly.clear();
    }
    void TearDown() override {
        // SetAssetFolder changes the folder that AssetPath uses for every later caller, so it is
        // reset to "." before the next test, which expects "./..." paths.
        SetAssetFolder(".");
        scratch.Leave();
    }
    // Writes the ASSET_MARK file into folder and returns folder unchanged, so the folder holds
    // assets for the chooser to find.
    std::string MakeAssets(const std::string& folder) {
        WriteFile(folder + "/" + ASSET_MARK, "png");
        return folder;
    }
    ScratchDirectory scratch;
    std::string root;
};

TEST_F(GameFoldersTest, ChoosesTheAssetAndDataFolders) {
    struct Case {
        const char* name;
        const char* assetsIn;  // under root; "" none
        const char* working;   // under root
        const char* program;   // under root; nullptr: unknown
        // For example "@/xdg" becomes root + "/xdg", while "rel/xdg" and "" are passed as they
        // are.
        const char* xdg;       // as is, "@" is replaced by root; nullptr: unset
        const char* home;      // likewise
        bool workingReadOnly;
        const char* assets;  // expected, "@" is root
        const char* data;
    };
    const Case cases[] = {
        {"source tree or unpacked package", "pkg", "pkg", "pkg/build", "@/xdg", "@/home", false,
         ".", "."},
        {"package started from another folder", "my pkg", "else", "my pkg", "@/xdg", "@/home",
         false, "@/my pkg", "@/my pkg"},
        {"working folder comes before the program's", "pkg", "pkg", "pkg", nullptr, nullptr, false,
         ".", "."},
        {"read-only game folder: files go to XDG", "pkg", "pkg", nullptr, "@/xdg", "@/home", true,
         "@/pkg", "@/xdg/kestrel"},
        {"installed in games/", "usr/share/games/kestrel", "else", "usr/games", "@/xdg", "@/home",
         false, "@/usr/share/games/kestrel", "@/xdg/kestrel"},
        {"installed in bin/, XDG unset", "p q/share/games/kestrel", "else", "p q/bin", nullptr,
         "@/home", false, "@/p q/share/games/kestrel", "@/home/.local/share/kestrel"},
        {"relative XDG is ignored", "usr/share/games/kestrel", "else", "usr/games", "rel/xdg",
         "@/home", false, "@/usr/share/games/kestrel", "@/home/.local/share/kestrel"},
        {"empty XDG is ignored", "usr/share/games/kestrel", "else", "usr/games", "", "@/home",
         false, "@/usr/share/games/kestrel", "@/home/.local/share/kestrel"},
    };
    // Maps nullptr to "" and swaps a leading "@" for root; the expected "." has no "@" and stays
    // ".".
    auto at = [&](const char* s) {
        std::string t = s ? s : "";
        if (!t.empty() && t[0] == '@') t = root + t.substr(1);
        return t;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scratch folder, so asset folders made by earlier cases cannot be
        // found by this one.
        scratch.Leave();
        scratch.Enter("kestrel folders");
        root = scratch.root.string();
        readOnly.clear();
        MakeAssets(root + "/" + c.assetsIn);
        std::string working = root + "/" + c.working;
        fs::create_directories(working);
        // The chooser is given working as the working folder, and the process is also moved into
        // it, so relative results like "." mean that folder.
        fs::current_path(working);
        // Inserted as the same string passed in facts, because FakeWritable compares strings, not
        // paths on disk.
        if (c.workingReadOnly) readOnly.insert(working);
        std::string program = c.program ? root + "/" + c.program : "";
        std::string xdg = at(c.xdg), home = at(c.home);
        // The pointers point into locals that outlive the call; nullptr means the program's folder
        // is unknown or the variable is unset.
        FolderFacts facts = {working.c_str(), c.program ? program.c_str() : nullptr,
                             c.xdg ? xdg.c_str() : nullptr, c.home ? home.c_str() : nullptr,
                             FakeWritable};
        GameFolders out;
        char why[256];
        // On failure why holds the reason, which is printed with the failed assertion.
        ASSERT_TRUE(ChooseGameFolders(facts, &out, why, sizeof why)) << why;
        EXPECT_EQ(std::string(out.assets), at(c.assets));
        EXPECT_EQ(std::string(out.data), at(c.data));
    }
}

TEST_F(GameFoldersTest, NoFolderToUseIsExplained) {
    struct Case {
        const char* name;
        bool installed;
        bool withHome;
        // With FOLDER_PATH_SIZE characters of 'p', prefix + "/share/games/kestrel" is longer than
        // FOLDER_PATH_SIZE, which gives the "is longer than" refusal.
        int programLength;  // padding of the program's folder name
        const char* message;
    };
    const Case cases[] = {
        {"no assets anywhere", false, true, 0, "cannot find the game's pictures"},
        {"installed, neither XDG_DATA_HOME nor HOME", true, false, 0,
         "neither XDG_DATA_HOME nor HOME"},
        {"installed in a folder too long to record", true, true, FOLDER_PATH_SIZE,
         "is longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string prefix = root + "/" + std::string(size_t(c.programLength), 'p');
        if (c.installed) MakeAssets(prefix + "/share/games/kestrel");
        std::string program = prefix + "/games";
        std::string home = root + "/home";
        // The working folder is root, which holds no assets, and XDG_DATA_HOME is unset, so only
        // HOME can give the data folder.
        FolderFacts facts = {root.c_str(), program.c_str(), nullptr,
                             c.withHome ? home.c_str() : nullptr, FakeWritable};
        GameFolders out;
        char why[256];
        EXPECT_FALSE(ChooseGameFolders(facts, &out, why, sizeof why));
        EXPECT_NE(std::strstr(why, c.message), nullptr) << why;
        // Removes what this case made, so its installed assets are not found by the next case.
        fs::remove_all(prefix);
    }
}

TEST_F(GameFoldersTest, DataFolderIsMadeWithItsParentsOrRefused) {
    char why[256];
    std::string deep = root + "/xdg home/deeper/kestrel";
    ASSERT_TRUE(MakeDataFolder(deep.c_str(), why, sizeof why)) << why;
    EXPECT_TRUE(fs::is_directory(deep));
    WriteFile(deep + "/kestrel.cfg", "chess_game_mode=1\n");
    // A second call on a folder that already exists succeeds and leaves the files in it as they
    // are.
    ASSERT_TRUE(MakeDataFolder(deep.c_str(), why, sizeof why)) << why;
    EXPECT_EQ(ReadFile(deep + "/kestrel.cfg"), "chess_game_mode=1\n");  // nothing replaced

    WriteFile(root + "/a file", "keep me");
    std::string underFile = root + "/a file/kestrel";
    // A parent that is a regular file cannot become a folder, so making the path fails.
    EXPECT_FALSE(MakeDataFolder(underFile.c_str(), why, sizeof why));
    EXPECT_NE(std::strstr(why, "cannot make the folder"), nullptr) << why;
    std::string isFile = root + "/a file";
    // An existing file at the path itself is refused, and the file's contents stay as they were.
    EXPECT_FALSE(MakeDataFolder(isFile.c_str(), why, sizeof why));
    EXPECT_NE(std::strstr(why, "is not a folder"), nullptr) << why;
    EXPECT_EQ(ReadFile(root + "/a file"), "keep me");
}

TEST_F(GameFoldersTest, AssetPathsFollowTheAssetFolder) {
    char path[64];
    ASSERT_TRUE(AssetPath(path, sizeof path, "skins/default/board.png"));
    // With the default asset folder ".", the result is "." + "/" + name.
    EXPECT_STREQ(path, "./skins/default/board.png");
    SetAssetFolder("/usr/share/games/my kestrel");
    ASSERT_TRUE(AssetPath(path, sizeof path, "help.txt"));
    EXPECT_STREQ(path, "/usr/share/games/my kestrel/help.txt");
    // "/usr/share/games/my kestrel/help.txt" is 36 characters and does not fit in 20 bytes, so
    // AssetPath returns false.
    EXPECT_FALSE(AssetPath(path, 20, "help.txt"));
}

}  // namespace

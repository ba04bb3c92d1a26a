/*
 * Checks the console help: the helpText table of lines ended by a null pointer, where a line
 * starting in column 0 is a heading and a line starting with a blank is description. It also
 * checks the three things PrintHelp prints: one topic, the full command list, and a not-found
 * notice followed by that list. Help captures what PrintHelp writes to standard output, Lines
 * splits it, and HeadingWords gives the reference list of headings in table order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "commands/help.h"

namespace {

std::string Help(const char* topic) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    PrintHelp(topic);
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// Each std::getline drops its newline, so a trailing newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first word of every heading, in table order.
std::vector<std::string> HeadingWords() {
    std::vector<std::string> words;
    for (const char* const* line = helpText; *line; ++line)
        if ((*line)[0] != ' ') words.emplace_back(*line, std::strcspn(*line, " "));
    return words;
}

// force and manual share this description, so both topic results must end with it.
const char* const FORCE_DESCRIPTION =
    " Makes the program stop moving. You may now enter moves\n"
    " to reach some position in the future.\n"
    " \n";

}  // namespace

// Beyond the heading order, every heading except ^C must name a commandTable row. The table must
// also end on "bk" and its description, and it must hold exactly one line that is a single blank.
TEST(HelpTable, HoldsEveryLineInOrderWithTheBlankDescriptionLine) {
    std::vector<std::string> lines;
    for (const char* const* line = helpText; *line; ++line) lines.emplace_back(*line);
    // Every row the console documents, in the order help lists them.
    const std::vector<std::string> headings = {
        "^C",      "quit",     "exit",     "help",   "book",  "version",  "pgnsave", "pgnload",
        "force",   "manual",   "white",    "black",  "go",    "post",     "nopost",  "name",
        "result",  "activate", "rating",   "new",    "edit",  "time",     "hash",    "hashsize",
        "memory",  "analyze",  "annotate", "cores",  "null",  "xboard",   "depth",   "level",
        "st",      "strength", "sd",       "hint",   "hard",  "easy",     "option",  "load",
        "epdload", "save",     "epdsave",  "switch", "solve", "solveepd", "remove",  "undo",
        "usage",   "show",     "test",     "bk"};
    EXPECT_EQ(HeadingWords(), headings);
    // Each heading is the command it describes (the interrupt key aside).
    for (const std::string& word : HeadingWords()) {
        if (word == "^C") continue;
        bool known = false;
        // The scan stops at the table's null-name row.
        for (const CommandEntry* row = commandTable; row->name; ++row) known |= word == row->name;
        EXPECT_TRUE(known) << word;
    }
    EXPECT_EQ(lines.front(), "^C");
    EXPECT_EQ(lines.back(), " show moves from opening book.");
    EXPECT_EQ(lines[lines.size() - 2], "bk");
    int blank = 0;
    for (const std::string& line : lines) blank += line == " ";
    EXPECT_EQ(blank, 1);
    // Trailing blanks are part of the text.
    auto depth = std::find(lines.begin(), lines.end(), "depth N");
    ASSERT_LT(depth + 3, lines.end());
    // The third line after "depth N" must keep its trailing blank.
    EXPECT_EQ(depth[3], " that does not allow that depth, then it will not be ");
}

TEST(HelpTopic, PrintsTheFirstMatchingHeadingAndItsDescription) {
    struct Case {
        const char* topic;
        std::string expected;
    };
    const std::string book =
        "book\n"
        " add - compiles book.dat from book.pgn\n"
        " on - enables use of book\n"
        " off - disables use of book\n"
        " worst - play worst move from book\n"
        " best - play best move from book\n"
        " prefer - default, same as 'book on'\n"
        " random - play any move from book\n";
    const Case cases[] = {
        // A one-letter prefix finds the first heading starting with it.
        {"b", book},
        {"book", book},
        // Headings sharing a description: the later ones are skipped.
        {"force", std::string("force\n") + FORCE_DESCRIPTION},
        {"manual", std::string("manual\n") + FORCE_DESCRIPTION},
        {"solveepd", "solveepd FILENAME\n Solves the positions in FILENAME\n"},
        {"load", "load\n Loads a position in EPD format from disk into memory.\n"},
        {"pgnsave FILE", "pgnsave FILENAME\n saves the game so far to the file from memory\n"},
        {"^C",
         "^C\n Typically the interrupt key stops a search in progress,\n makes the move last "
         "considered best and returns to the\n command prompt\n"},
        {"bk", "bk\n show moves from opening book.\n"},
    };
    // A topic matches on its first word; "pgnsave FILE" finds "pgnsave FILENAME". For a heading
    // that shares a description, output skips the headings after it and goes straight to the
    // shared lines.
    for (const Case& c : cases) EXPECT_EQ(Help(c.topic), c.expected) << c.topic;
}

TEST(HelpList, ListsEveryHeadingWordWrappingPastSixtyCharacters) {
    std::vector<std::string> lines = Lines(Help(""));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "List of commands: (help COMMAND to get more help)");
    std::vector<std::string> words;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Every word is followed by two blanks; a line is ended as soon as it
        // has grown past 60 characters, so only the last one may be shorter.
        ASSERT_GE(line.size(), 2u);
        // Each line is words, each followed by two blanks; every line but the last must be over 60
        // characters.
        EXPECT_EQ(line.substr(line.size() - 2), "  ");
        if (i + 1 < lines.size()) {
            EXPECT_GT(line.size(), 60u) << line;
            // Removing the last word with its two blanks must leave 60 characters or fewer. For
            // example, 58 characters plus "memory  " gives 66, which ends the line; without the
            // word it is 58.
            std::string shorter = line.substr(0, line.rfind("  ", line.size() - 3) + 2);
            EXPECT_LE(shorter.size(), 60u) << line;
        }
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
    }
    // Reading the words back in order must give exactly the headings, so none is lost or repeated
    // across the wraps.
    EXPECT_EQ(words, HeadingWords());
}

// An unknown topic prints the not-found line and a blank line, then exactly the text that an empty
// topic prints.
TEST(HelpList, UnknownTopicSaysSoThenListsEverything) {
    std::string out = Help("castle");
    std::string notFound = "Help for command castle not found\n\n";
    ASSERT_EQ(out.substr(0, notFound.size()), notFound);
    EXPECT_EQ(out.substr(notFound.size()), Help(""));
    // A topic longer than every heading is no prefix of any.
    EXPECT_NE(Help("quitting").find("not found"), std::string::npos);
}

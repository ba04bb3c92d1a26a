/*
 * Prints the command help held in helpText, a flat list in which lines not starting with a blank
 * are headings (a command word with its arguments) and indented lines describe the headings just
 * above them. With no topic, or one that matches no heading, the first word of every heading is
 * listed in wrapped rows. Otherwise the first line whose start equals the topic is printed, the
 * headings sharing its description are skipped, and the description lines follow. CmdHelp takes
 * the topic from the rest of the command line.
 */
#include "commands/help.h"

#include <cstdio>
#include <cstring>

#include "commands/dispatch.h"

// Order matters, because lookup takes the first heading the topic is a prefix of: "help s" shows
// st, and "help hash" shows hash rather than hashsize. A line of one blank belongs to a
// description and prints as an empty-looking line.
const char* const helpText[] = {
    "^C",
    " Typically the interrupt key stops a search in progress,",
    " makes the move last considered best and returns to the",
    " command prompt",
    "quit",
    " quit the program.",
    "exit",
    " In analysis mode this stops analysis, otherwise it quits the program.",
    "help",
    " Produces a help blurb corresponding to this list of commands.",
    "book",
    " add - compiles book.dat from book.pgn",
    " on - enables use of book",
    " off - disables use of book",
    " worst - play worst move from book",
    " best - play best move from book",
    " prefer - default, same as 'book on'",
    " random - play any move from book",
    "version",
    " prints out the version of this program",
    "pgnsave FILENAME",
    " saves the game so far to the file from memory",
    "pgnload FILENAME [N]",
    " loads the game in the file into memory",
    " (its N-th game, from 1). A file name is the rest of the line, blanks",
    " included; a last word of digits is N unless the whole line is a file.",
    "force",
    "manual",
    " Makes the program stop moving. You may now enter moves",
    " to reach some position in the future.",
    " ",
    "white",
    " Program plays white",
    "black",
    " Program plays black",
    "go",
    " Computer takes whichever side is on move and begins its",
    " thinking immediately",
    "post",
    " Arranges for verbose thinking output showing variation, score,",
    " time, depth, etc.",
    "nopost",
    " Turns off verbose thinking output",
    "name NAME",
    " Lets you input your name. Also writes the log.nnn and a",
    " corresponding game.nnn file. For details please see",
    " auxillary file format sections.",
    "result",
    " Mostly used by Internet Chess server.",
    "activate",
    " This command reactivates a game that has been terminated automatically",
    " due to checkmate or no more time on the clock. However, it does not",
    " alter those conditions. You would have to undo a move or two or",
    " add time to the clock with level or time in that case.",
    "rating COMPUTERRATING OPPONENTRATING",
    " Inputs the estimated rating for computer and for its opponent",
    "new",
    " Sets up new game (i.e. positions in original positions); forgets sd",
    " and st and starts the clocks of level again.",
    "edit",
    " Sets the board up square by square: # empties it, c changes the",
    " colour placed (white first), Pa4 puts a pawn on a4 (PNBRQK), xa4",
    " empties a4, . ends; the side to move stays.",
    "time",
    " Inputs time left in game for computer in hundredths of a second.",
    " Mostly used by Internet Chess server.",
    "hash",
    " on - enables using the memory hash table to speed search",
    " off - disables the memory hash table",
    "hashsize N",
    " Sets the hash table to permit storage of N positions",
    "memory N",
    " Sets the hash tables to N megabytes (1 to 1024), as a GUI does.",
    "analyze",
    " Analyses the position until exit, showing the thinking; moves, undo,",
    " new and setboard change the position; '.' shows the search's status.",
    "annotate IN.pgn OUT.pgn [SECONDS]",
    " Reviews every game of IN.pgn, SECONDS a position (default 1) on every",
    " thread, and writes it to OUT.pgn with [%eval] scores, ?! ? ?? marks,",
    " the better line and each side's counts. Ctrl-C keeps what is done.",
    "cores N",
    " Searches on N threads (1 to 64) sharing the hash table; 1 at start.",
    "null",
    " on - enables using the null move heuristic to speed search",
    " off - disables using the null move heuristic",
    "xboard",
    " on - enables use of xboard/winboard",
    " off - disables use of xboard/winboard",
    "depth N",
    " Sets the program to look N ply (half-moves) deep for every",
    " search it performs. If there is a checkmate or other condition",
    " that does not allow that depth, then it will not be ",
    "level MOVES MINUTES INCREMENT",
    " Sets time control to be MOVES in MINUTES with each move giving",
    " an INCREMENT (in seconds, i.e. Fischer-style clock; fractions allowed).",
    "st SECONDS",
    " Thinks SECONDS (fractions allowed) on every move.",
    "strength [ELO|full|levels|seed N]",
    " Plays at a level from 250 (a beginner) to full strength: fewer moves",
    " looked ahead and a player's mistakes, more of them at lower levels.",
    " Alone it shows the level; levels lists them. seed N (1 and up) makes",
    " the level's choices repeat; seed 0 draws new ones each game.",
    " Analysis and hint always use full strength.",
    "sd N",
    " Never searches deeper than N plies; the clock or st still limits the",
    " time, whichever stops first. sd 0 lifts the cap.",
    "hint",
    " Shows the move the engine expects: from its last line, the book or a",
    " short search.",
    "hard",
    " Thinks on the opponent's time after its move (pondering).",
    "easy",
    " Thinks only on its own time.",
    "option NAME=VALUE",
    " Sets MultiPV (1 to 32 lines shown), Move Overhead (milliseconds) or",
    " Coordinate moves in lines (1: thinking lines in e2e4 notation).",
    "load",
    "epdload",
    " Loads a position in EPD format from disk into memory.",
    "save",
    "epdsave",
    " Saves game position into EPD format from memory to disk.",
    "switch",
    " Switches side to move",
    "solve FILENAME",
    "solveepd FILENAME",
    " Solves the positions in FILENAME",
    "remove",
    " Backs up two moves in game history",
    "undo",
    " Backs up one move in game history",
    "usage",
    " Display command line syntax",
    "show",
    " board - displays the current board",
    " time - displays the time settings",
    " moves - shows all moves using one call to routine",
    " escape - shows moves that escape from check using one call to routine",
    " noncapture - shows non-capture moves",
    " capture - shows capture moves",
    " eval [or score] - shows the evaluation per piece and overall",
    " game - shows moves in game history",
    " pin - shows pinned pieces",
    "test",
    " movelist - reads in an epd file and shows legal moves for its entries",
    " capture - reads in an epd file and shows legal captures for its entries",
    " movegenspeed - tests speed of move generator",
    " capturespeed - tests speed of capture move generator",
    " eval - reads in an epd file and shows evaluation for its entries",
    " evalspeed tests speed of the evaluator",
    "bk",
    " show moves from opening book.",
    nullptr,
};

// The command list wraps once a line has grown past this many characters.
constexpr int LIST_WRAP = 60;

// Only the first character decides: any line starting with a blank belongs to a description.
static bool IsHeading(const char* line) { return line[0] != ' '; }

// Heading words are listed in table order, so commands that share a description, like force and
// manual, each appear.
static void PrintCommandList() {
    std::printf("List of commands: (help COMMAND to get more help)\n");
    int column = 0;
    for (const char* const* line = helpText; *line; ++line) {
        if (!IsHeading(*line)) continue;
        // The word runs up to the first blank, or is the whole heading: "pgnsave FILENAME" lists
        // as "pgnsave", and "^C" lists as itself.
        int word = int(std::strcspn(*line, " "));
        std::printf("%.*s  ", word, *line);
        column += word + 2;
        // The wrap test comes after the word is printed, so a row can run past 60 by one word and
        // its two blanks: a row at 58 that gets "hashsize" ends at 68.
        if (column > LIST_WRAP) {
            std::printf("\n");
            column = 0;
        }
    }
    std::printf("\n");
}

void PrintHelp(const char* topic) {
    // The topic is compared over its full length, and since it is the rest of the line it may hold
    // blanks: "help book on" compares seven characters and matches no heading.
    size_t n = std::strlen(topic);
    if (n == 0) {
        PrintCommandList();
        return;
    }
    const char* const* line = helpText;
    while (*line && std::strncmp(*line, topic, n) != 0) ++line;
    // An unknown topic gets a notice and then the same list as an empty topic.
    if (!*line) {
        std::printf("Help for command %s not found\n\n", topic);
        PrintCommandList();
        return;
    }
    // The matched heading prints in full with its argument names, such as "rating COMPUTERRATING
    // OPPONENTRATING".
    std::printf("%s\n", *line++);
    // Headings that share the description stand together above it.
    while (*line && IsHeading(*line)) ++line;
    // Description lines print until the next heading or the end of the list: "help force" prints
    // "force", skips "manual", then prints the three lines the two share.
    for (; *line && !IsHeading(*line); ++line) std::printf("%s\n", *line);
}

void CmdHelp() {
    PrintHelp(inputToken[1]);
    // Standard output is flushed so the whole text is written out before the handler returns.
    std::fflush(stdout);
}

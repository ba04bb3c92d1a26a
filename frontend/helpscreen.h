// The help screen: ./help.txt over the skin's help picture, scrolled by line
// and by page with the pad or the stylus (a swipe moves the text as a
// phone's does: up for the next page, down for the one before).
//
// The text is read once, on the first visit: at most HELP_MAX_LINES lines,
// each read through a 512-byte buffer (a longer line continues on the next
// one) and cut at its first line feed or carriage return. Only the first 53
// bytes of a line fit the screen.
#pragma once

constexpr int HELP_MAX_LINES = 4096;
constexpr int HELP_LINE_BUFFER = 512;
constexpr int HELP_COLUMNS = 53;
constexpr int HELP_ROWS = 24;

// Defined in helpscreen.cpp.
extern char* helpLines[HELP_MAX_LINES];
extern int helpLineCount;  // -1 until read
extern int helpTop;

// Opens the help over the menu; the menu button goes back.
void OpenHelp();
// Reads ./help.txt (or the not-found line) into helpLines.
void LoadHelpText();
// Frees the text; the next visit reads the file again.
void FreeHelpText();
void DrawHelp();
void HelpLineDown();
void HelpLineUp();
void HelpPageUp();
void HelpPageDown();

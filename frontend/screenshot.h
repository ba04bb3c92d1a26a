// Screenshots: the screen as a 320x240 8-bit RGB PNG file in the start
// directory's scr/ folder, named screenshot_N.png with the first number no
// file holds yet, so that a new run never replaces the shots of an earlier
// one.
#pragma once

constexpr int SCREENSHOT_NUMBER_MAX = 99999;
constexpr int SCREENSHOT_NAME_SIZE = 32;

// The number the next shot takes (-1 when every number is taken).
int FreeScreenshotNumber();
// Writes the screen to the first free number and says so on the message
// strip; name (SCREENSHOT_NAME_SIZE bytes) receives the file's name. False
// when it could not be written.
bool TakeScreenshot(char* name);
// The screen's pixels as a PNG file; false when it could not be written. A failed
// write leaves an existing file at path as it was.
bool WritePngScreen(const char* path);

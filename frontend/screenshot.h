// Screenshots: the screen as a 320x240 8-bit RGB PNG file, numbered 0 to 9
// in the start directory's scr/ folder (the eleventh shot of a run replaces
// the first).
#pragma once

constexpr int SCREENSHOT_SLOTS = 10;

// Writes the screen to the next numbered file and advances the counter
// (also when the file cannot be written, which is not reported).
void TakeScreenshot();
// The screen's pixels as a PNG file; false when it could not be written. A failed
// write leaves an existing file at path as it was.
bool WritePngScreen(const char* path);

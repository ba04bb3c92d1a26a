// Test support: a throw-away run folder with a small generated skin, and a
// game started on the in-memory platform.
#pragma once

#include <cstdint>
#include <string>

// Creates an empty folder under /tmp and makes it the working directory
// until the test ends; then the folder is removed (kept when the test failed).
std::string MakeRunFolder();
// Writes skins/<skin>/ with a board picture and the twelve piece images
// (light pieces: pale discs, dark pieces: dark discs, each with index + 1
// red dots and a half-transparent rim).
void WriteSkin(const std::string& skin, bool withBoard = true);
void WriteSolidPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t a = 255);
void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

// Memory platform at clock startMs, a fresh front end and engine, settings
// loaded from the run folder (kestrel.cfg as written by the test, if any).
void StartGame(uint32_t startMs = 1000);
// Opens a screen (open) over the current one and runs the main loop until
// it closes again; false when the memory platform's deadline came first (the
// screens it left open are then closed).
bool RunScreen(void (*open)());
// Runs the main loop until no more than depth screens are open (a chooser
// or a question that a move on the board opened has been answered); false,
// with the screens above closed, when the deadline came first.
bool RunScreensDownTo(int depth = 1);
// A person's move in coordinates or SAN ("e2e4", "Nf3"), played at the
// position shown as a move on the board is; false when it is refused.
bool PlayTyped(const char* text);
// Runs the main loop until the memory clock reaches untilMs.
void RunLoopUntil(uint32_t untilMs);
// The piece on a screen square as a letter (white upper case, "." empty).
char PieceAt(int col, int row);
// The screen pixel as 8-bit RGB (low bits zero).
void PixelAt(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b);

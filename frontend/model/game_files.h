// The game's files: a game record loaded or saved from the menu, and the
// resume file that keeps the game in progress across any exit.
//
// The resume file is a PGN game like any other (other programs read it),
// with the clock after each move in its comments and one tag of the game's
// own holding the settings in force, the review point and the current
// turn's time. It is written whole to a new file, flushed to the disk and
// renamed over the old one, so a crash or a power loss leaves either the
// old game or the new one.
#pragma once

#include <cstdint>

constexpr const char* RESUME_FILE = "resume.pgn";
// The tag of the game's own in the resume file.
constexpr const char* STATE_TAG = "KestrelState";

// Replaces the game with the first game of the file; false when it cannot
// be read or holds no game (the game in memory then stays).
bool LoadGameFile(const char* path, uint32_t nowMs);
// Writes the whole game (also while an earlier position is shown), its
// result, the players' names and the clocks: at the end of the file when
// append, else replacing it once the new file is complete.
bool WriteGameFile(const char* path, bool append);
// The computer's name with its level, as saved games give it.
void ComputerName(char* out, int size);

// Writes the resume file; false when it could not be written (the old one
// then stays).
bool SaveResume(const char* path);
// Resumes the game the file holds, with its settings; false (and nothing
// changed) when there is none.
bool LoadResume(const char* path, uint32_t nowMs);

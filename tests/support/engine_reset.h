// The one way a test starts the engine. Every fixture calls it before its
// own settings, so that what a test sees does not depend on which tests ran
// before it in the same process.
#pragma once

// Builds the tables and the hash tables on the first call. Every call then
// puts the engine's globals back as a freshly started engine has them: a
// new game from the initial position with an empty history and cleared
// hash tables, the flags of the start (machine protocol, hash tables and
// null moves on, nothing requested or stopped), the clock and book settings
// of the start, no host hooks, output to standard output, no book table
// loaded, no EPD file open, an empty message line and no player.
void StartEngine();

// The engine's life cycle: start-up, a new game and shutdown.
//
// Each layer resets only its own state (the board, the search's settings and
// tables, the tags); this is the one place that calls them in order and that
// installs the hooks through which the lower layers reach the ones above
// (the board display, the book).
#pragma once

// Builds every table, the initial position and the hash tables, in the fixed
// order, and installs the engine's own hooks.
void InitializeEngine();
// The host's one call into engine start-up.
void EngineStart();
// Puts the initial position on the board and resets the per-game engine state
// (the records' new game).
void NewGame();
void EngineShutdown();

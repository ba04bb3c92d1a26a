// Engine flags and settings.
//
// One word of independent flag bits and a handful of global settings steer
// the engine. Every change of a flag bit goes through SetEngineFlag or
// ClearEngineFlag, which call the (silent) debug trace.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>

constexpr uint32_t QUIT = 0x0001;
constexpr uint32_t EVAL_TEST = 0x0002;
constexpr uint32_t MOVE_REQUESTED = 0x0004;
constexpr uint32_t MANUAL = 0x0008;
constexpr uint32_t STOP_SEARCH = 0x0010;
constexpr uint32_t GAME_OVER = 0x0040;
constexpr uint32_t USE_HASH = 0x0080;
constexpr uint32_t SOLVE = 0x0100;
constexpr uint32_t USE_NULL = 0x0200;
constexpr uint32_t XBOARD = 0x0400;
constexpr uint32_t TIME_CONTROL = 0x0800;
constexpr uint32_t POST = 0x1000;
constexpr uint32_t PONDERING = 0x2000;
constexpr uint32_t HARD = 0x4000;
constexpr uint32_t ANALYZE = 0x8000;

// Defined in flags.cpp. Only the main thread writes it; the helper searches
// read it (the stop and the table switches), hence atomic. The interrupt
// handler raises interruptPending instead, which the search turns into
// STOP_SEARCH where it polls.
extern std::atomic<uint32_t> EngineFlags;
// Set by the SIGINT handler and by nothing else; cleared by TakeInterrupt.
extern volatile std::sig_atomic_t interruptPending;

void SetEngineFlag(uint32_t bit);
void ClearEngineFlag(uint32_t bit);
inline bool TestEngineFlag(uint32_t bit) {
    return (EngineFlags.load(std::memory_order_relaxed) & bit) != 0;
}
// The one owner of GAME_OVER: every end of a game and every reopening of one
// goes through these two, whoever decided it.
void DeclareGameOver();
void ReopenGame();
// True once when an interrupt arrived since the last call; clears it.
bool TakeInterrupt();
// The debug trace every flag change calls; it prints nothing.
void DebugTrace(const char* format, uint32_t bit);

// Settings (defined in flags.cpp).
extern int searchDepth;
extern float searchTime;  // seconds a move without a clock (xboard's "st")
extern int tcMoves;
extern float tcMinutes;
extern float tcIncrement;  // seconds given back after each move (fractions allowed)
extern int suddenDeath;
extern int movesLeft[2];
extern float timeLeft[2];
extern int computerSide;
extern int16_t bookMode;
// xboard's "sd": no iteration deeper than this, whatever the clock (0: no
// cap). Unlike searchDepth it leaves every time limit in force.
extern int depthLimit;
// Seconds of lag between the interface's clock and the engine's, kept off
// every allocation (the UCI option "Move Overhead").
extern float moveOverhead;
// What moveOverhead is until told otherwise: pipes, a GUI's own drawing, a
// loaded machine.
constexpr float DEFAULT_MOVE_OVERHEAD = 0.1f;
// Root moves searched each with its own line and score (1: the best only),
// up to MAX_MULTI_PV.
extern int multiPv;
// A game's searches since the opening book last answered; 0 after a reset.
// The book is asked only while it is at most BOOK_SEARCH_LIMIT.
extern int searchesSinceBook;
constexpr int BOOK_SEARCH_LIMIT = 3;

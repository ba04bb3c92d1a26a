// The search's calls out to whoever hosts it, and to the layers above.
//
// The engine library never includes host code: the message line, the input
// poll, the thinking output and the end of a game reach the host through
// hooks it installs. The game installs the handheld's button poll; the
// console and the UCI mode install their own printers. The opening book sits
// above the search, so the driver asks it through a hook too.
//
// What the search tells is typed: a host decides by a kind, never by reading
// back a text the engine wrote.
#pragma once

#include <cstdio>
#include "position/position.h"

constexpr int MESSAGE_SIZE = 128;
// Room for one move in SAN with its check mark and terminator.
constexpr int SAN_SIZE = 8;

// What the message line says, so that a host can choose how to show it.
enum class MessageKind {
    NOTE,          // anything for a person to read
    MOVE_PLAYED,   // the engine's move, "My move is e2e4"
    MOVE_ECHO,     // the echo of a move the user entered, "  1. e2e4"
    ILLEGAL_MOVE,  // a refused move; the refused word is the message's subject
    GAME_FULL,     // the game history has no room for another move
};

// One message as its reader gets it: what it tells, the text to show, and
// what it is about as data (the refused word, the move played), so that no
// reader takes the text apart.
struct Message {
    MessageKind kind;
    const char* text;
    const char* subject;  // "" when the message is about nothing in particular
};

// One thinking line of the search.
enum class ThinkingKind : char {
    ITERATION = '.',  // an iteration completed
    NEW_BEST = '&',   // a new best root move within an iteration
    FAIL_HIGH = '+',  // the score is at least this
    FAIL_LOW = '-',   // the score is at most this
};

struct ThinkingLine {
    ThinkingKind kind;
    int depth;
    int score;            // from the side to move's view
    double seconds;       // since the search started
    unsigned long nodes;  // full and quiescence nodes
    int multiPv;          // which of the best root moves: 1 the best, 2 the next...
    // ITERATION and NEW_BEST: the principal variation; FAIL_HIGH: the root
    // move alone; FAIL_LOW: nothing.
    int pvLength;
    Move pv[MAX_PLY + 1];
    char pvSan[MAX_PLY + 1][SAN_SIZE];
};

// Defined in hooks.cpp. The text of the message line, always terminated.
extern char messageText[MESSAGE_SIZE];
// Called with every message posted; may be null.
extern void (*messageHook)(const Message& message);
// Between search iterations and every few thousand nodes inside them:
// non-zero when the host wants the search stopped.
extern int (*pollHook)();
// Called (outside the signal handler) when the search has taken an
// interrupt: at its next poll, or at its start for one that came between
// searches. May be null.
extern void (*interruptHook)();
// Every thinking line of a search run with POST; may be null.
extern void (*thinkingHook)(const ThinkingLine& line);

// The engine's text stream: standard output unless a log file is installed.
extern FILE* engineOutput;
// Asks the opening book for a move (listAll 1: list the choices); 0 when it
// chose one and left it in rootBestMove. Null: there is no book.
extern int (*bookProbeHook)(int listAll);

// printf-style: writes the message line (truncated to 127 characters) as a
// NOTE.
void SetMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the kind of message and what it is about, handed to the
// reader as data (null: nothing in particular).
void PostMessage(MessageKind kind, const char* subject, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The host's poll; an interrupt that has arrived also stops the search.
int EnginePollHook();

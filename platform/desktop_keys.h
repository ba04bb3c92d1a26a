// The desktop keyboard as both SDL platforms read it: when a key is a
// button, when it types a file name's character, and the quit chord.
//
// Each platform turns its own library's key event into a DesktopKey (its key
// table gives the button); what follows from it is decided here, once.
#pragma once

#include "platform/platform.h"

// The keys of the quit chord (Tab, 4, 5), whatever text input makes of them:
// with the keyboard showing, 4 and 5 type digits, yet the chord must quit.
constexpr unsigned CHORD_KEYBOARD = 1, CHORD_4 = 2, CHORD_5 = 4;
constexpr unsigned CHORD_ALL = CHORD_KEYBOARD | CHORD_4 | CHORD_5;

struct DesktopKey {
    int button;      // the joystick button it stands for, -1 for none
    int character;   // what it types into a file name (FileNameCharacter), 0 for none
    unsigned chord;  // its part of the quit chord, 0 for none
    bool quit;       // Ctrl+Q
};

struct DesktopKeyboard {
    unsigned chordHeld;  // the chord's keys held now
    bool textInput;      // file-name typing is on
};

// The key's part of the quit chord. Both SDL versions name Tab and the
// digits by their character codes, which is what key is.
unsigned ChordKey(int key);
// The game's event for a press (down) or release of the key.
PlatformEvent KeyboardEvent(DesktopKeyboard* keyboard, const DesktopKey& key, bool down);
// The character c types into a file name (letters, digits, '-', '_', '.',
// and '\b', '\r' as they are), 0 for any other.
int FileNameCharacter(int c);

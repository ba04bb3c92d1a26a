/*
 * Turns a DesktopKey press or release into the game's event while tracking which quit-chord keys
 * are held, and supplies the chord and file-name character lookups the SDL platforms feed into it.
 */
#include "platform/desktop_keys.h"

PlatformEvent KeyboardEvent(DesktopKeyboard* keyboard, const DesktopKey& key, bool down) {
    if (down)
        keyboard->chordHeld |= key.chord;
    else
        keyboard->chordHeld &= ~key.chord;
    // chordHeld is updated first, so Tab, then 4, then 5 quits on the press of 5; releases never
    // quit.
    if (down && (keyboard->chordHeld == CHORD_ALL || key.quit)) return {EVENT_QUIT, 0};
    // Keys pressed while Tab is held are buttons, so the quit chord (Tab, 4,
    // 5) is complete whatever the order.
    if (down && keyboard->textInput && !(keyboard->chordHeld & CHORD_KEYBOARD) && key.character)
        return {EVENT_TEXT, key.character};
    if (key.button >= 0) return {down ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, key.button};
    return {EVENT_OTHER, 0};
}

unsigned ChordKey(int key) {
    switch (key) {
        case '\t':
            return CHORD_KEYBOARD;
        case '4':
            return CHORD_4;
        case '5':
            return CHORD_5;
        default:
            return 0;
    }
}

// Any character not listed returns 0.
int FileNameCharacter(int c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '\b' || c == '\r')
        return c;
    return 0;
}

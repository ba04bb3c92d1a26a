/*
 * Implements the Platform table on SDL 1.2. Open sets up SDL, opens the first joystick and a
 * 16-bit window enlarged by a whole factor, and every later call works on that shared global
 * state. Present converts each 320x240 RGB565 frame into the window surface, widening pixels and
 * repeating rows by the factor. PollEvent turns one queued SDL event at a time into a
 * PlatformEvent: keys go through the shared DesktopKeyboard state, and stylus clicks are
 * remembered for ReadMouse, which divides pointer positions back to screen pixels. UseSdlPlatform
 * must run before Open, because ChooseScale reads the scale it stores.
 */
#include "platform/sdl_platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/desktop_keys.h"

static SDL_Surface* window = nullptr;
static SDL_Joystick* joystick = nullptr;
// Scale asked for by UseSdlPlatform; 0 or less lets ChooseScale pick one.
static int requestedScale = 0;
// Factor chosen at Open. Present and ReadMouse both use it, and the window was created at that
// size.
static int scale = 1;
// A click that came and went between two samples of the mouse state still
// has to be seen as one press: the button-down event is remembered here.
static int pendingClick = 0;
// Key state handed to KeyboardEvent on each key event; TextInput sets its textInput flag.
static DesktopKeyboard keyboard = {0, false};

// The right button is the menu button, so a mouse alone plays the whole game.
static constexpr Uint8 STYLUS_BUTTONS = SDL_BUTTON(1) | SDL_BUTTON(2);
// Button number reported for the right mouse button, the same number Escape and m give in
// keyBindings.
static constexpr int MENU_BUTTON = 8;

namespace {

struct KeyBinding {
    SDLKey key;
    int button;
};

}  // namespace

// Pairs each SDL key with the joystick button number it acts as. Several keys share a number:
// Return, keypad Enter, Space and x all give 1.
static constexpr KeyBinding keyBindings[] = {
    {SDLK_UP, 11},    {SDLK_RIGHT, 14}, {SDLK_DOWN, 12},  {SDLK_LEFT, 13},     {SDLK_KP8, 11},
    {SDLK_KP6, 14},   {SDLK_KP2, 12},   {SDLK_KP4, 13},   {SDLK_KP7, 15},      {SDLK_KP9, 16},
    {SDLK_KP1, 17},   {SDLK_KP3, 18},   {SDLK_RETURN, 1}, {SDLK_KP_ENTER, 1},  {SDLK_SPACE, 1},
    {SDLK_x, 1},      {SDLK_b, 2},      {SDLK_a, 0},      {SDLK_BACKSPACE, 0}, {SDLK_3, 3},
    {SDLK_ESCAPE, 8}, {SDLK_m, 8},      {SDLK_TAB, 9},    {SDLK_k, 9},         {SDLK_4, 4},
    {SDLK_5, 5},      {SDLK_h, 5},      {SDLK_PAGEUP, 6}, {SDLK_PAGEDOWN, 7},  {SDLK_f, 10},
    {SDLK_HOME, 19},  {SDLK_END, 20},   {SDLK_F12, 21},   {SDLK_PRINT, 21},    {SDLK_p, 21},
};

// Linear search; -1 marks a key that is no button.
static int ButtonForKey(SDLKey key) {
    for (const KeyBinding& binding : keyBindings)
        if (binding.key == key) return binding.button;
    return -1;
}

// A scale from UseSdlPlatform wins, and the handheld always gets 1. Open calls this before
// SDL_SetVideoMode, when the reported size is the desktop's. So 1920x1080 gives min((1920-32)/320,
// (1080-80)/240) = min(5, 4) = 4. Without usable video info the result is 2.
static int ChooseScale() {
    if (requestedScale > 0) return requestedScale;
    if (OnHandheld()) return 1;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0) return 2;
    return FitScale(info->current_w, info->current_h);
}

// The character a key types into a file name, 0 for none.
static int TypedCharacter(const SDL_keysym& key) {
    if (key.sym == SDLK_BACKSPACE) return '\b';
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) return '\r';
    // A '\b' or '\r' that arrives as the unicode of any other key types nothing, so those two
    // characters come only from the keys tested above.
    return key.unicode == '\b' || key.unicode == '\r' ? 0 : FileNameCharacter(key.unicode);
}

static bool Open() {
    // On a desktop only a window will do: without an X server SDL would fall
    // back to drawing the game as text art in the terminal. The handheld's
    // own build keeps its framebuffer driver; SDL_VIDEODRIVER still wins.
    if (!OnHandheld() && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) return false;
    // Button events must be enabled to reach PollEvent. Only the first joystick is opened; with
    // none, ReadStick reports 0, 0.
    SDL_JoystickEventState(SDL_ENABLE);
    joystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return false;
    scale = ChooseScale();
    SDL_WM_SetCaption("Kestrel", "Kestrel");
    // Fills keysym.unicode, which TypedCharacter reads.
    SDL_EnableUNICODE(1);
    // Asks for a 16-bit software surface of 320*scale by 240*scale; if SDL returns another pixel
    // format, Present converts through SDL_MapRGB.
    window = SDL_SetVideoMode(SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, 16, SDL_SWSURFACE);
    if (!window) return false;
    // On the handheld the stylus needs no pointer; on a desktop the mouse
    // pointer is how the player aims.
    if (OnHandheld()) SDL_ShowCursor(SDL_DISABLE);
    // Motion is read from the mouse state; queued motion events would only
    // delay the button events behind them.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    return true;
}

static void Close() {
    // The pointers are cleared so Present does nothing until the next Open.
    window = nullptr;
    joystick = nullptr;
    SDL_Quit();
}

static void Present(const uint16_t* pixels) {
    if (!window) return;
    // When the lock fails, the frame is dropped without a flip.
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0) return;
    const SDL_PixelFormat* f = window->format;
    // Only a 2-byte 5-6-5 surface can take the frame's pixels unchanged.
    bool native =
        f->BytesPerPixel == 2 && f->Rmask == 0xF800 && f->Gmask == 0x07E0 && f->Bmask == 0x001F;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const uint16_t* src = pixels + y * SCREEN_WIDTH;
        // Screen row y starts at window row y*scale. With scale 2, row 10 lands on window row 20
        // and is then copied to row 21.
        uint8_t* first = static_cast<uint8_t*>(window->pixels) + y * scale * window->pitch;
        if (native && scale == 1) {
            std::memcpy(first, src, SCREEN_WIDTH * 2);
        } else if (native) {
            uint16_t* out = reinterpret_cast<uint16_t*>(first);
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                for (int k = 0; k < scale; ++k) *out++ = src[x];
        } else {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                uint16_t p = src[x];
                // Each channel is shifted up to 8 bits: pure red 0xF800 gives 31 << 3 = 248, and
                // pure green 0x07E0 gives 63 << 2 = 252.
                Uint32 mapped =
                    SDL_MapRGB(window->format, (p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3);
                for (int k = 0; k < scale; ++k) {
                    // Column x fills window pixels x*scale through x*scale+scale-1.
                    uint8_t* out = first + (x * scale + k) * f->BytesPerPixel;
                    if (f->BytesPerPixel == 2)
                        *reinterpret_cast<uint16_t*>(out) = Uint16(mapped);
                    else if (f->BytesPerPixel == 4)
                        *reinterpret_cast<uint32_t*>(out) = mapped;
                    else
                        std::memcpy(out, &mapped, f->BytesPerPixel);
                }
            }
        }
        // Rows 1 to scale-1 of the block repeat the finished first row, so each screen row is
        // widened only once.
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + k * window->pitch, first, SCREEN_WIDTH * scale * f->BytesPerPixel);
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    SDL_Flip(window);
}

static uint32_t Ticks() { return SDL_GetTicks(); }
static void Delay(uint32_t ms) { SDL_Delay(ms); }

static bool PollEvent(PlatformEvent* event) {
    SDL_Event e;
    // Returns true for every event taken from the queue, even one that ends as EVENT_OTHER, so
    // callers loop until it returns false.
    if (!SDL_PollEvent(&e)) return false;
    *event = {EVENT_OTHER, 0};
    switch (e.type) {
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            event->type = e.type == SDL_JOYBUTTONDOWN ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP;
            event->button = e.jbutton.button;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_keysym& sym = e.key.keysym;
            // Holds the key's button or -1, the character it types or 0, ChordKey's value, and
            // whether the key is Ctrl+Q.
            DesktopKey key = {ButtonForKey(sym.sym), TypedCharacter(sym), ChordKey(sym.sym),
                              sym.sym == SDLK_q && (sym.mod & KMOD_CTRL)};
            *event = KeyboardEvent(&keyboard, key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The right button is a plain button press. For the stylus buttons, only the press is
            // noted here; the release and position come from SDL_GetMouseState in ReadMouse.
            if (e.button.button == SDL_BUTTON_RIGHT) {
                event->type = e.type == SDL_MOUSEBUTTONDOWN ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP;
                event->button = MENU_BUTTON;
            } else if (e.type == SDL_MOUSEBUTTONDOWN &&
                       (SDL_BUTTON(e.button.button) & STYLUS_BUTTONS)) {
                pendingClick = 1;
            }
            break;
        case SDL_QUIT:
            event->type = EVENT_QUIT;
            break;
        default:
            break;
    }
    return true;
}

// Each event is pushed as a press or release of joystick 0's button, so PollEvent later returns it
// as EVENT_BUTTON_DOWN or EVENT_BUTTON_UP. Any type other than EVENT_BUTTON_DOWN becomes a
// release.
static void PushEvent(const PlatformEvent* event) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    bool down = event->type == EVENT_BUTTON_DOWN;
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.type = e.type;
    e.jbutton.which = 0;
    e.jbutton.button = Uint8(event->button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

static void ReadStick(int* x, int* y) {
    *x = *y = 0;
    if (!joystick) return;
    // The axes are read directly, so they are refreshed first. Each value lies in SDL's range of
    // -32768 to 32767.
    SDL_JoystickUpdate();
    if (SDL_JoystickNumAxes(joystick) >= 2) {
        *x = SDL_JoystickGetAxis(joystick, 0);
        *y = SDL_JoystickGetAxis(joystick, 1);
    }
}

static bool ReadMouse(int* x, int* y) {
    int mx = 0, my = 0;
    bool down = (SDL_GetMouseState(&mx, &my) & STYLUS_BUTTONS) != 0;
    // The press counts if a stylus button is held now or PollEvent saw a click since the last
    // call. Clearing pendingClick makes each such click count only once.
    if (pendingClick) down = true;
    pendingClick = 0;
    // Converts window pixels back to screen pixels, then clamps them: at scale 3, a pointer at x
    // 962 gives 320, which is clamped to 319.
    mx /= scale;
    my /= scale;
    *x = mx < 0 ? 0 : mx >= SCREEN_WIDTH ? SCREEN_WIDTH - 1 : mx;
    *y = my < 0 ? 0 : my >= SCREEN_HEIGHT ? SCREEN_HEIGHT - 1 : my;
    // SDL keeps the position inside the window; a pointer dragged out of it
    // only shows in the lost mouse focus.
    if (down && !(SDL_GetAppState() & SDL_APPMOUSEFOCUS)) *x = *y = -1;
    return down;
}

// Stored in the keyboard state that PollEvent passes to KeyboardEvent.
static void TextInput(int on) { keyboard.textInput = on != 0; }

static const char* Error() { return SDL_GetError(); }

// The initialisation is positional, so this order must follow Platform's members.
const Platform sdlPlatform = {Open,      Close,     Present,   Ticks,     Delay, PollEvent,
                              PushEvent, ReadStick, ReadMouse, TextInput, Error, MachineProcessors};

void UseSdlPlatform(int scaleFactor, bool) {
    // ChooseScale reads this value, so this call must come before Open.
    requestedScale = scaleFactor;
    activePlatform = &sdlPlatform;
}

// Stays 1 until an Open has chosen a factor.
int SdlScale() { return scale; }

bool SdlCanGoFullScreen() { return false; }

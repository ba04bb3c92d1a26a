#include "platform/sdl_platform.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/desktop_keys.h"

static SDL_Window* window = nullptr;
static SDL_Renderer* renderer = nullptr;
static SDL_Texture* texture = nullptr;
static bool framePresented = false;
static int requestedScale = 0;
static bool startFullScreen = false;
static int scale = 1;
// A pad known to SDL's controller mapping, or else a plain joystick (the
// handheld's own buttons), whose button numbers are passed on as they are.
static SDL_GameController* controller = nullptr;
static SDL_Joystick* joystick = nullptr;
// Button events the game pushes itself (the stick's synthetic buttons)
// travel as events of their own (a press, then a release type), so that they
// never pass for a pad's.
static Uint32 pushedEventType = 0;
// A click or tap that came and went between two samples of the stylus still
// has to be seen as one press: the press is remembered here.
static bool pendingClick = false, pendingTap = false;
static DesktopKeyboard keyboard = {0, false};
// One finger on a touch screen is the stylus: its place in window pixels.
static bool fingerDown = false;
static SDL_FingerID finger = 0;
static int fingerX = 0, fingerY = 0;
// The triggers are axes; each acts as a button past half its travel and lets
// go below a quarter, so a trembling finger does not repeat it.
static bool triggerHeld[2] = {false, false};

// The right button is the menu button, so a mouse alone plays the whole game.
static constexpr Uint32 STYLUS_BUTTONS = SDL_BUTTON(1) | SDL_BUTTON(2);
static constexpr int MENU_BUTTON = 8;
static constexpr Sint16 TRIGGER_PRESS = 16384, TRIGGER_RELEASE = 8192;

namespace {

struct KeyBinding {
    SDL_Keycode key;
    int button;
};

struct ControllerBinding {
    SDL_GameControllerButton button;
    int joystickButton;
};

}  // namespace

static constexpr KeyBinding keyBindings[] = {
    {SDLK_UP, 11},       {SDLK_RIGHT, 14},
    {SDLK_DOWN, 12},     {SDLK_LEFT, 13},
    {SDLK_KP_8, 11},     {SDLK_KP_6, 14},
    {SDLK_KP_2, 12},     {SDLK_KP_4, 13},
    {SDLK_KP_7, 15},     {SDLK_KP_9, 16},
    {SDLK_KP_1, 17},     {SDLK_KP_3, 18},
    {SDLK_RETURN, 1},    {SDLK_KP_ENTER, 1},
    {SDLK_SPACE, 1},     {SDLK_x, 1},
    {SDLK_b, 2},         {SDLK_a, 0},
    {SDLK_BACKSPACE, 0}, {SDLK_3, 3},
    {SDLK_ESCAPE, 8},    {SDLK_m, 8},
    {SDLK_TAB, 9},       {SDLK_k, 9},
    {SDLK_4, 4},         {SDLK_5, 5},
    {SDLK_h, 5},         {SDLK_PAGEUP, 6},
    {SDLK_PAGEDOWN, 7},  {SDLK_f, 10},
    {SDLK_HOME, 19},     {SDLK_END, 20},
    {SDLK_F12, 21},      {SDLK_PRINTSCREEN, 21},
    {SDLK_p, 21},
};

// By position, as the handheld has them: its X at the bottom, B right, A
// left, Y (button 3) on top; SDL names them after another maker's pad.
static constexpr ControllerBinding controllerBindings[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 11},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 12},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 13},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 14},
    {SDL_CONTROLLER_BUTTON_A, 1},
    {SDL_CONTROLLER_BUTTON_B, 2},
    {SDL_CONTROLLER_BUTTON_X, 0},
    {SDL_CONTROLLER_BUTTON_Y, 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_START, 8},
    {SDL_CONTROLLER_BUTTON_BACK, 9},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
};
static constexpr int TRIGGER_BUTTONS[2] = {6, 7};

static int ButtonForKey(SDL_Keycode key) {
    for (const KeyBinding& binding : keyBindings)
        if (binding.key == key) return binding.button;
    return -1;
}

static int ButtonForController(Uint8 button) {
    for (const ControllerBinding& binding : controllerBindings)
        if (binding.button == button) return binding.joystickButton;
    return -1;
}

// The character a key types into a file name, 0 for none. SDL2's key codes
// follow the keyboard's layout; Shift and Caps Lock make capitals, and
// Shift turns '-' into '_'.
static int TypedCharacter(const SDL_Keysym& key) {
    if (key.sym == SDLK_BACKSPACE) return '\b';
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) return '\r';
    if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    if (key.sym >= 'a' && key.sym <= 'z') {
        const bool capital = shift != ((key.mod & KMOD_CAPS) != 0);
        return capital ? int(key.sym) - 'a' + 'A' : int(key.sym);
    }
    if (shift) return key.sym == SDLK_MINUS ? '_' : 0;
    return key.sym < 128 && key.sym != '\b' && key.sym != '\r' ? FileNameCharacter(key.sym) : 0;
}

static int ChooseScale() {
    if (requestedScale > 0) return requestedScale;
    if (OnHandheld()) return 1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        return FitScale(mode.w, mode.h);
    return 2;
}

// The window's size in the renderer's pixels (more than its size in points
// on a high-density display) and the picture's place in it.
static PictureRect CurrentPicture(int* outputWidth, int* outputHeight) {
    int w = SCREEN_WIDTH * scale, h = SCREEN_HEIGHT * scale;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        w = SCREEN_WIDTH * scale;
        h = SCREEN_HEIGHT * scale;
    }
    if (outputWidth) *outputWidth = w;
    if (outputHeight) *outputHeight = h;
    return FitPicture(w, h);
}

static void Draw() {
    if (!renderer || !framePresented) return;
    const PictureRect picture = CurrentPicture(nullptr, nullptr);
    const SDL_Rect target = {picture.x, picture.y, SCREEN_WIDTH * picture.scale,
                             SCREEN_HEIGHT * picture.scale};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
}

static void OpenPad(int index) {
    if (controller || joystick) return;
    if (SDL_IsGameController(index))
        controller = SDL_GameControllerOpen(index);
    else
        joystick = SDL_JoystickOpen(index);
}

static void ClosePad(SDL_JoystickID which) {
    if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == which) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (joystick && SDL_JoystickInstanceID(joystick) == which) {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
}

static bool Open() {
    // On a desktop the window goes to the X server named by DISPLAY (also
    // under a Wayland session, through its X server) unless the player names
    // a driver; current handheld firmware picks its own.
    if (!OnHandheld() && !std::getenv("SDL_VIDEODRIVER") && std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The picture is one small frame, drawn again only when it changes:
        // SDL's own scaling draws it, without starting OpenGL, which
        // delayed the first frame by 70 to 130 ms. Either hint set in the
        // environment wins.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // A finger is handled as the stylus here, not as a mouse SDL makes up.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0) return false;
    pushedEventType = SDL_RegisterEvents(2);
    scale = ChooseScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (startFullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("Kestrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, flags);
    if (!window) return false;
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!texture) return false;
    // Keys are read as keys; typed text comes from them (TypedCharacter).
    SDL_StopTextInput();
    if (OnHandheld()) SDL_ShowCursor(SDL_DISABLE);
    // Motion is read from the mouse state; queued motion events would only
    // delay the button events behind them.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    return true;
}

static void Close() {
    if (controller) SDL_GameControllerClose(controller);
    if (joystick) SDL_JoystickClose(joystick);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    controller = nullptr;
    joystick = nullptr;
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    framePresented = false;
    fingerDown = pendingClick = pendingTap = false;
    triggerHeld[0] = triggerHeld[1] = false;
    keyboard = {0, false};
    SDL_Quit();
}

// Each 5- or 6-bit channel is widened by a plain shift, as SDL 1.2 shows
// it, so that both builds show the same colours (white is 248,252,248).
static void Present(const uint16_t* pixels) {
    if (!texture) return;
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &out, &pitch) != 0) return;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const uint16_t* src = pixels + y * SCREEN_WIDTH;
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint32_t p = src[x];
            row[x] = (p & 0xF800) << 8 | (p & 0x07E0) << 5 | (p & 0x001F) << 3;
        }
    }
    SDL_UnlockTexture(texture);
    framePresented = true;
    Draw();
}

static uint32_t Ticks() { return SDL_GetTicks(); }

// A plain sleep, as with SDL 1.2. Waiting on SDL's queue instead
// (SDL_WaitEventTimeout) ends the wait at an event, but it reads the queue
// once more each wait: side by side it cost more processor time when idle.
static void Delay(uint32_t ms) { SDL_Delay(ms); }

static void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Draw();
}

static PlatformEvent ButtonEvent(bool down, int button) {
    return {down ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, button};
}

static PlatformEvent TriggerEvent(const SDL_ControllerAxisEvent& axis) {
    int side = axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT    ? 0
               : axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1
                                                               : -1;
    if (side < 0) return {EVENT_OTHER, 0};
    if (!triggerHeld[side] && axis.value >= TRIGGER_PRESS) {
        triggerHeld[side] = true;
        return ButtonEvent(true, TRIGGER_BUTTONS[side]);
    }
    if (triggerHeld[side] && axis.value < TRIGGER_RELEASE) {
        triggerHeld[side] = false;
        return ButtonEvent(false, TRIGGER_BUTTONS[side]);
    }
    return {EVENT_OTHER, 0};
}

static void TakeFinger(const SDL_TouchFingerEvent& touch) {
    int w = 0, h = 0;
    CurrentPicture(&w, &h);
    fingerX = int(touch.x * float(w));
    fingerY = int(touch.y * float(h));
}

static PlatformEvent Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& sym = e.key.keysym;
            if (sym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullScreen();
                return {EVENT_OTHER, 0};
            }
            DesktopKey key = {ButtonForKey(sym.sym), TypedCharacter(sym), ChordKey(sym.sym),
                              sym.sym == SDLK_q && (sym.mod & KMOD_CTRL)};
            return KeyboardEvent(&keyboard, key, e.type == SDL_KEYDOWN);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int button = ButtonForController(e.cbutton.button);
            if (button < 0) return {EVENT_OTHER, 0};
            return ButtonEvent(e.type == SDL_CONTROLLERBUTTONDOWN, button);
        }
        case SDL_CONTROLLERAXISMOTION:
            return TriggerEvent(e.caxis);
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // A mapped pad's buttons arrive as controller events too.
            if (SDL_GameControllerFromInstanceID(e.jbutton.which)) return {EVENT_OTHER, 0};
            return ButtonEvent(e.type == SDL_JOYBUTTONDOWN, e.jbutton.button);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_JOYDEVICEADDED:
            OpenPad(e.jdevice.which);
            return {EVENT_OTHER, 0};
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEREMOVED:
            ClosePad(e.jdevice.which);
            return {EVENT_OTHER, 0};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return {EVENT_OTHER, 0};
            if (e.button.button == SDL_BUTTON_RIGHT)
                return ButtonEvent(e.type == SDL_MOUSEBUTTONDOWN, MENU_BUTTON);
            if (e.type == SDL_MOUSEBUTTONDOWN && (SDL_BUTTON(e.button.button) & STYLUS_BUTTONS))
                pendingClick = true;
            return {EVENT_OTHER, 0};
        case SDL_FINGERDOWN:
            if (fingerDown) return {EVENT_OTHER, 0};  // a second finger is ignored
            fingerDown = pendingTap = true;
            finger = e.tfinger.fingerId;
            TakeFinger(e.tfinger);
            return {EVENT_OTHER, 0};
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!fingerDown || e.tfinger.fingerId != finger) return {EVENT_OTHER, 0};
            TakeFinger(e.tfinger);
            if (e.type == SDL_FINGERUP) fingerDown = false;
            return {EVENT_OTHER, 0};
        case SDL_WINDOWEVENT:
            // A new size or an uncovered window needs the picture again.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED)
                Draw();
            return {EVENT_OTHER, 0};
        case SDL_QUIT:
            return {EVENT_QUIT, 0};
        default:
            if (e.type == pushedEventType || e.type == pushedEventType + 1)
                return ButtonEvent(e.type == pushedEventType, e.user.code);
            return {EVENT_OTHER, 0};
    }
}

static bool PollEvent(PlatformEvent* event) {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    *event = Translate(e);
    return true;
}

static void PushEvent(const PlatformEvent* event) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = event->type == EVENT_BUTTON_DOWN ? pushedEventType : pushedEventType + 1;
    e.user.code = event->button;
    SDL_PushEvent(&e);
}

static void ReadStick(int* x, int* y) {
    *x = *y = 0;
    if (controller) {
        *x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        *y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    } else if (joystick && SDL_JoystickNumAxes(joystick) >= 2) {
        *x = SDL_JoystickGetAxis(joystick, 0);
        *y = SDL_JoystickGetAxis(joystick, 1);
    }
}

static int Clamp(int v, int size) { return v < 0 ? 0 : v >= size ? size - 1 : v; }

static bool ReadMouse(int* x, int* y) {
    int outputWidth = 0, outputHeight = 0;
    const PictureRect picture = CurrentPicture(&outputWidth, &outputHeight);
    const bool touch = fingerDown || pendingTap;
    bool down = touch;
    int wx = fingerX, wy = fingerY;
    if (!touch) {
        int mx = 0, my = 0, ww = 0, wh = 0;
        down = (SDL_GetMouseState(&mx, &my) & STYLUS_BUTTONS) || pendingClick;
        // Mouse positions are in the window's points; the picture is placed
        // in the renderer's pixels (more of them on a high-density display).
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        wx = ww > 0 ? int(int64_t(mx) * outputWidth / ww) : mx;
        wy = wh > 0 ? int(int64_t(my) * outputHeight / wh) : my;
    }
    pendingClick = pendingTap = false;
    int sx = 0, sy = 0;
    WindowToScreen(picture, wx, wy, &sx, &sy);
    // While pressed, a place outside the picture (the black border, or out of
    // the window while SDL follows the pressed mouse) is passed on as such:
    // a drag left the board.
    if (!down) {
        sx = Clamp(sx, SCREEN_WIDTH);
        sy = Clamp(sy, SCREEN_HEIGHT);
    } else if (!touch && !SDL_GetMouseFocus()) {
        sx = sy = -1;
    }
    *x = sx;
    *y = sy;
    return down;
}

static void TextInput(int on) { keyboard.textInput = on != 0; }

static const char* Error() { return SDL_GetError(); }

const Platform sdlPlatform = {Open,      Close,     Present,   Ticks,     Delay, PollEvent,
                              PushEvent, ReadStick, ReadMouse, TextInput, Error, MachineProcessors};

void UseSdlPlatform(int scaleFactor, bool fullScreen) {
    requestedScale = scaleFactor;
    startFullScreen = fullScreen;
    activePlatform = &sdlPlatform;
}

bool SdlCanGoFullScreen() { return true; }

int SdlScale() { return scale; }

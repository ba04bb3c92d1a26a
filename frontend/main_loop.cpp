#include "frontend/main_loop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "commands/lifecycle.h"
#include "frontend/board_view.h"
#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/game_screen.h"
#include "frontend/menu.h"
#include "frontend/message_strip.h"
#include "frontend/model/game.h"
#include "frontend/model/game_files.h"
#include "frontend/model/game_review.h"
#include "frontend/model/settings.h"
#include "frontend/move_entry.h"
#include "frontend/question.h"
#include "frontend/screens.h"
#include "frontend/screenshot.h"
#include "frontend/skin_images.h"
#include "frontend/vkeyboard.h"
#include "platform/platform.h"
#include "position/notation.h"
#include "records/game.h"
#include "search/driver.h"
#include "search/hooks.h"

LoopState loop = {};

// The splash: X, the keyboard button or a tap goes on at once.
static uint32_t splashSince = 0;
static void SplashInput(const InputEvent& ev) {
    if ((ev.buttons & (BTN_X | BTN_KEYBOARD)) || (ev.stylus & STYLUS_RELEASED) ||
        PlatformTicks() - splashSince >= SPLASH_SHOWN_MS)
        CloseScreen();
}
static const Screen splashScreen = {"splash", SplashInput, DrawSplash, false};

void ResetMainLoop() {
    loop = {};
    ResetGameView();
    ResetMessageStrip();
    ResetScreens(&gameScreen);
}

void MakeRunFolders() {
    for (const char* folder : {"save", "scr"}) {
        char path[FOLDER_PATH_SIZE * 2 + 8];
        std::snprintf(path, sizeof path, "%s/%s", RunFolder(), folder);
        mkdir(path, 0755);  // an existing folder is fine
    }
}

static void ResumePath(char* out, int size) {
    std::snprintf(out, size, "%s/%s", RunFolder(), RESUME_FILE);
}

void LoadSettings() {
    settings = DefaultSettings(ProcessorCount());
    char path[FOLDER_PATH_SIZE * 2 + 16];
    std::snprintf(path, sizeof path, "%s/kestrel.cfg", RunFolder());
    ReadSettingsFile(path, &settings, ProcessorCount());
    ListSkins();
    ReadSkinColors(settings.skinName);
    LoadSkinImages();
    ApplySettingsToEngine(settings);
    ResetCursor();
    pieceDrag = {};
    StartNewGameModel(PlatformTicks());
}

// Changes to anything the resume file holds.
static uint64_t SaveSignature() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&settings, sizeof settings);
    const int32_t shown = ShownPly();
    mix(&shown, sizeof shown);
    mix(&game.length, sizeof game.length);
    if (game.length > 0) mix(&game.line[game.length - 1].move, sizeof(Move));
    mix(&game.result.outcome, sizeof game.result.outcome);
    mix(&game.paused, sizeof game.paused);
    mix(&game.clock.control, sizeof game.clock.control);
    return h;
}

void SaveResumeIfChanged() {
    if (!loop.resumeWrites) return;
    const uint64_t now = SaveSignature();
    if (now == loop.savedSignature) return;
    char path[FOLDER_PATH_SIZE * 2 + 16];
    ResumePath(path, sizeof path);
    if (SaveResume(path)) loop.savedSignature = now;
}

bool ResumeGame() {
    char path[FOLDER_PATH_SIZE * 2 + 16];
    ResumePath(path, sizeof path);
    if (!LoadResume(path, PlatformTicks())) return false;
    ReadSkinColors(settings.skinName);
    LoadSkinImages();
    ApplySettingsToEngine(settings);
    ResetCursor();
    loop.savedSignature = SaveSignature();
    char where[48];
    if (game.length == 0) {
        std::snprintf(where, sizeof where, "at the start");
    } else {
        std::snprintf(where, sizeof where, "after ");
        NumberedSan(game.length - 1, where + 6, int(sizeof where) - 6);
    }
    // Told once the game screen shows, and giving way to what follows.
    if (game.result.outcome != Outcome::NONE)
        Tell(false, "Game resumed: %s", game.result.reason);
    else
        Tell(false, "Game resumed %s", where);
    return true;
}

void RunFrontEnd() {
    char cwd[FOLDER_PATH_SIZE * 2];
    SetRunFolder(getcwd(cwd, sizeof cwd));
    MakeRunFolders();
    if (!InitVideo()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "kestrel: cannot set up the 320x240 screen (DISPLAY=%s): %s\n",
                     display ? display : "", PlatformError());
        Quit(1);
        return;
    }
    EngineStart();
    InstallGameHooks();
    LoadSettings();
    ResetMainLoop();
    loop.resumeWrites = true;
    ResumeGame();
    OpenMenu();
    splashSince = PlatformTicks();
    OpenScreen(&splashScreen);
    MainLoop();
}

// The search's poll: what the player does is kept for after the move; the
// clocks and the thinking seconds are drawn as they change; a press, a
// fallen flag or the end of the program stops the search.
// Whether the last search was stopped by its poll (a press, a flag, the end).
static bool pollStopped = false;

static int SearchPoll() {
    InputEvent ev;
    PollInput(&ev);
    const uint32_t now = PlatformTicks();
    const bool flag = ClockTick(now);
    TakeGameNews();
    if (flag || GameFiguresChanged(now)) DrawThinkingFigures();
    const uint32_t pressed = TakeButtonPresses() & ~BTN_SCREENSHOT;
    const bool stop = pressed != 0 || flag || quitRequested;
    if (stop) pollStopped = true;
    return stop ? 1 : 0;
}

static bool StoppedByPoll() { return pollStopped; }

void InstallGameHooks() {
    pollHook = SearchPoll;
    messageHook = StripMessageHook;
    // Ctrl-C in the launching terminal ends the game like closing its window.
    interruptHook = QuitOnInterrupt;
}

bool InitVideo() {
    if (!PlatformOpen()) return false;
    SelectSmallFont();
    LoadKeyboardImages();
    SetKeyboardOrigin(0, 0);
    return true;
}

// A search with the thinking indicator up; the input of the meantime is
// kept (keep) or only stops the search.
static SearchResult ThinkShown(const SearchLimits& limits, bool keep) {
    view.thinking = true;
    view.thinkingSince = PlatformTicks();
    DrawScreens();
    MarkButtonPresses();
    KeepInput(keep);
    const SearchResult result = Think(limits);
    KeepInput(false);
    view.thinking = false;
    RequestRedraw();
    return result;
}

// What the player did while the computer thought, in the order it was done.
// Board taps wait while the computer is to move again (a tap that played a
// move hands it the turn); they are kept for after its next move.
static void ActOnKeptInput() {
    KeptInput in;
    while (!quitRequested && TopScreen() == &gameScreen) {
        if (ComputerMoves() && settings.gameMode != MODE_CPU_CPU) return;
        if (!TakeKeptInput(&in)) return;
        switch (in.kind) {
            case KeptKind::PRESS:
                GameKeptPress(in.buttons, reportedButtons, PlatformTicks() * 1000u);
                break;
            case KeptKind::TAP:
                GameTapSquare(in.x, in.y);
                break;
            case KeptKind::STROKE:
                // A drag made blind: the piece at its start goes to its end.
                if (GameTapSquare(in.fromX, in.fromY) && cursor.selected == 1)
                    GameTapSquare(in.x, in.y);
                break;
        }
    }
    while (TakeKeptInput(&in)) {
    }
}

static void ComputerTurn() {
    const SearchResult result = ThinkShown(ComputerLimits(), true);
    if (quitRequested) return;
    PlayComputerResult(result, PlatformTicks());
    loop.computerMoveShownAt = PlatformTicks();
    loop.computerMoved = true;
    TakeGameNews();
    DrawScreens();
    ActOnKeptInput();
}

static void HintTurn() {
    if (ShownOver()) {
        Tell(false, "No hint: the game is over");
        return;
    }
    if (!GameHasRoom()) {
        Tell(false, "No hint: the game is full");
        return;
    }
    const SearchResult found = ThinkShown(HintLimits(), false);
    if (quitRequested) return;
    KeepHint(found);
    if (!found.best)
        Tell(false, "No hint available");
    else
        Tell(false, "Hint: %s", MoveToSan(found.best, 1));
}

// One position of the game's review a turn, its progress on the strip; a
// press stops it and what is done stays. At its end, each side's counts.
static void ReviewTurn() {
    char progress[MESSAGE_SIZE];
    ReviewProgressText(progress, sizeof progress);
    Tell(false, "%s", progress);
    TakeGameNews();
    DrawScreens();
    pollStopped = false;
    MarkButtonPresses();
    KeepInput(false);
    const bool more = ReviewNextPosition(LineReviewLimits(settings.searchThreads), StoppedByPoll);
    RequestRedraw();
    if (more || quitRequested) return;
    SideTally tally[2];
    LineReviewTally(tally);
    Tell(true, "%sWhite %d?! %d? %d?? Black %d?! %d? %d??", pollStopped ? "Stopped: " : "",
         tally[WHITE].marks[1], tally[WHITE].marks[2], tally[WHITE].marks[3], tally[BLACK].marks[1],
         tally[BLACK].marks[2], tally[BLACK].marks[3]);
}

static void ReviewOfferAnswered(const QuestionAnswer& answer) {
    if (answer.tapped || (answer.buttons & BTN_X)) StartLineReview();
}

// At the end of a game a person played, its result and the offer to
// analyse it, once.
static void OfferReview() {
    char text[MESSAGE_SIZE];
    std::snprintf(text, sizeof text, "%s - %s", game.result.reason,
                  OutcomeText(game.result.outcome));
    Ask(QuestionPlace::BOARD, text, "Analyse? X or tap: yes  other: no", ReviewOfferAnswered);
}

// The screen as it is, without a message of earlier moments.
static void ScreenshotTurn() {
    HideStrip();
    DrawScreens();
    char name[SCREENSHOT_NAME_SIZE];
    TakeScreenshot(name);
}

// In CPU vs CPU without a clock the last move stays up a moment.
static bool MoveShownLongEnough(uint32_t now) {
    if (settings.gameMode != MODE_CPU_CPU || !loop.computerMoved || ClockOn()) return true;
    return now - loop.computerMoveShownAt >= CPU_MOVE_SHOWN_MS;
}

// The game moves on while its screen is on top: the clocks, the message
// strip, and what the screens asked for or the computer's turn.
static void GameTurn(uint32_t now) {
    if (TopScreen() != &gameScreen) {
        ClockSkip(now);
        return;
    }
    TakeGameNews();
    if (ClockTick(now)) RequestRedraw();
    if (StripExpired() || GameFiguresChanged(now)) RequestRedraw();
    if (TakeScreenshotRequest()) ScreenshotTurn();
    if (TakeHintRequest()) HintTurn();
    if (!quitRequested && lineReview.running)
        ReviewTurn();
    else if (!quitRequested && ComputerMoves() && MoveShownLongEnough(now))
        ComputerTurn();
    if (TakeReviewOffer() && !quitRequested && settings.gameMode != MODE_CPU_CPU &&
        TopScreen() == &gameScreen)
        OfferReview();
    SaveResumeIfChanged();
}

void MainLoopTurn() {
    if (quitRequested) return;
    InputEvent ev;
    PollInputIdle(&ev);
    if (quitRequested) return;
    if (HoldsStaleButtons(ev)) ev.buttons = 0;
    if (const Screen* top = TopScreen()) top->input(ev);
    if (quitRequested) return;
    GameTurn(PlatformTicks());
    if (TakeRedraw()) DrawScreens();
}

void MainLoop() {
    while (!quitRequested) MainLoopTurn();
    SaveResumeIfChanged();
    Quit(0);
}

void Quit(int status) {
    PlatformClose();
    std::exit(status);
}

void OnExit() {
    // Away from the handheld there is no menu program to hand over to.
    if (!OnHandheld()) return;
    std::fclose(stdout);
    std::fclose(stderr);
    ExecHandheldMenu();
}

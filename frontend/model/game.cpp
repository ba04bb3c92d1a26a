/*
 * Holds the front end's one game (the line of moves, its result, the clocks, the hint and the
 * screen's news) and keeps it in step with the engine's board and history. A move enters through
 * PlayAtShown, which charges the clock, checks legality, then either steps along the line or cuts
 * the line at the shown position, plays the move in the engine, records it with the mover's clock
 * and score, and announces a rules ending or check. Review walks the engine back with undo and
 * forward by replaying line moves, and SyncShown copies the shown ply, side and lone kings after
 * each change. Every message leaves through Tell, whose serial tells the screen something is new.
 */
#include "frontend/model/game.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "commands/dispatch.h"
#include "frontend/model/settings.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "records/game.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/score.h"

Game game = {};

// The front end's own lag per move (drawing, polling) that the engine's
// clock does not see.
static constexpr float FRONT_END_OVERHEAD_SECONDS = 0.15f;

// The clocks: time keeping only.

static constexpr int32_t MS_PER_SECOND = 1000;
static constexpr int32_t MS_PER_MINUTE = 60 * MS_PER_SECOND;

// An index outside 1..TIME_CONTROL_COUNT-1 falls back to TIME_CONTROL_OFF's entry, so the lookup
// stays inside the table.
static const TimeControlChoice& Control() {
    const int c = game.clock.control;
    return timeControls[c > 0 && c < TIME_CONTROL_COUNT ? c : TIME_CONTROL_OFF];
}

bool ClockOn() {
    return game.clock.control > TIME_CONTROL_OFF && game.clock.control < TIME_CONTROL_COUNT;
}
int32_t ControlMs() { return Control().minutes * MS_PER_MINUTE; }
int32_t IncrementMs() { return Control().incrementSeconds * MS_PER_SECOND; }

// By parity of gameStartPly + i: with gameStartPly 1, line move 0 is Black's.
static int MoverOf(int i) { return (gameStartPly + i) % 2 == 0 ? WHITE : BLACK; }

// side's clock after its last move before ply (the full time before any).
static int32_t ClockBefore(int ply, int side) {
    // Walks back to side's last move that kept a clock; moves without one are passed over.
    for (int i = ply - 1; i >= 0; --i)
        if (MoverOf(i) == side && game.line[i].clockMs != NO_CLOCK) return game.line[i].clockMs;
    return ControlMs();
}

int32_t ClockRemaining(int side) {
    if (!ClockOn()) return 0;
    int32_t left = ClockBefore(ShownPly(), side);
    // Only the side to move, and only while the running turn belongs to the shown ply, loses the
    // turn's time: 180000 before and 4200 used give 175800.
    if (side == ShownSide() && game.clock.turnPly == ShownPly()) left -= game.clock.turnUsedMs;
    return left;
}

// The clock stands in review, after a result and while paused.
bool ClockRunning() { return ClockOn() && !ShownOver() && !Reviewing() && !game.paused; }

// Moving the last tick to now means the next ClockTick charges nothing for the time before it.
void ClockSkip(uint32_t nowMs) { game.clock.lastTickMs = nowMs; }

// Whole seconds, rounded up: "0:00" only once the flag has fallen.
static int32_t ShownFigure(int32_t ms) {
    // A ceiling: 4001 ms shows as 5 s and 1 ms as 1 s.
    return ms > 0 ? (ms + MS_PER_SECOND - 1) / MS_PER_SECOND : 0;
}

void ClockText(int32_t ms, char* out, int size) {
    const int32_t seconds = ShownFigure(ms);
    // 3725 s gives "1:02:05"; under an hour the hours are left out.
    if (seconds >= 3600)
        std::snprintf(out, size, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(out, size, "%d:%02d", seconds / 60, seconds % 60);
}

void ClockComment(int i, char* out, int size) {
    out[0] = 0;
    if (i < 0 || i >= game.length || game.line[i].clockMs == NO_CLOCK) return;
    // Tenths are cut, not rounded, and a negative clock shows as zero: 175849 ms gives "[%clk
    // 0:02:55.8]".
    int32_t tenths = game.line[i].clockMs / 100;
    if (tenths < 0) tenths = 0;
    const int32_t seconds = tenths / 10;
    // Tenths, so that the file and the screen's rounded-up figure agree.
    std::snprintf(out, size, "[%%clk %d:%02d:%02d.%d]", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, tenths % 10);
}

const char* TimeControlTag() {
    // The static buffer is overwritten by each call; minutes become seconds, so 3 minutes with 2 s
    // gives "180+2".
    static char tag[24];
    if (!ClockOn()) return nullptr;
    std::snprintf(tag, sizeof tag, "%d+%d", Control().minutes * 60, Control().incrementSeconds);
    return tag;
}

// The position shown, as the model last set it: the engine's board is the
// search's own while the computer thinks, and the loop's poll looks at the
// game meanwhile.
static void SyncShown() {
    // historyTop indexes the last move played, so one more is the count of half-moves shown.
    game.shownPly = historyTop + 1;
    game.shownSide = board.sideToMove;
    for (int side : {WHITE, BLACK})
        game.loneKing[side] = board.occupiedBy[side] == board.pieces[side][KING];
}

int ShownPly() { return game.shownPly; }
int ShownSide() { return game.shownSide; }
bool Reviewing() { return ShownPly() < game.length; }

GameResult ShownResult() {
    // Before the line's end the position shown has no result, even when the line has one.
    if (Reviewing()) return {Outcome::NONE, nullptr};
    return game.result;
}
bool ShownOver() { return ShownResult().outcome != Outcome::NONE; }

const char* OutcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::WHITE_WINS:
            return "White wins";
        case Outcome::BLACK_WINS:
            return "Black wins";
        case Outcome::DRAW:
            return "Draw";
        default:
            return nullptr;
    }
}

const char* ResultToken(Outcome outcome) {
    switch (outcome) {
        case Outcome::WHITE_WINS:
            return "1-0";
        case Outcome::BLACK_WINS:
            return "0-1";
        case Outcome::DRAW:
            return "1/2-1/2";
        default:
            return "*";
    }
}

void Tell(bool lasting, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(game.news.text, sizeof game.news.text, format, args);
    va_end(args);
    game.news.lasting = lasting;
    // The serial goes up even for the same text, so a repeated message still shows again.
    ++game.news.serial;
}

bool ComputerMoves() {
    // The computer never moves in review; a person may (PersonMoves), which steps or cuts the
    // line.
    if (ShownOver() || Reviewing() || game.paused) return false;
    switch (settings.gameMode) {
        case MODE_HUMAN_CPU:
            return ShownSide() != settings.playerColor;
        case MODE_CPU_CPU:
            return true;
        default:
            return false;
    }
}

bool PersonMoves() {
    return !ShownOver() && !game.paused && settings.gameMode != MODE_CPU_CPU &&
           !(settings.gameMode == MODE_HUMAN_CPU && ShownSide() != settings.playerColor);
}

void MoveName(Move move, char* out, int size) {
    if (FindLegalMove(move)) {
        std::snprintf(out, size, "%s", MoveToSan(FindLegalMove(move), 1));
        return;
    }
    const char* c = MoveToCoordinates(move);
    // The coordinates' first two characters are the from square: "g1e5" becomes "g1-e5".
    std::snprintf(out, size, "%.2s-%s", c, c + 2);
}

void NumberedSan(int i, char* out, int size) {
    const int number = MoveNumberAt(i);
    const bool white = (gameStartPly + i) % 2 == 0;
    std::snprintf(out, size, "%d.%s %s", number, white ? "" : "..", game.line[i].san);
}

// The line's entry for the history's move i, as the engine recorded it.
static void TakeEntry(int i) {
    const HistoryEntry& e = gameHistory[i];
    LineMove& m = game.line[i];
    m.move = e.move;
    // Bounded by the history's SAN size, as that SAN need not end within it; LINE_SAN_SIZE leaves
    // room for the end.
    std::snprintf(m.san, sizeof m.san, "%.*s", int(sizeof e.san), e.san);
    m.elapsed = e.elapsed;
    // The history has no clock or score; RecordMove fills them for a move played, and a loaded
    // line keeps none.
    m.clockMs = NO_CLOCK;
    m.score = NO_SCORE;
    m.comment = e.comment;
}

static void StartClock(uint32_t nowMs) {
    game.clock = {};
    game.clock.control = settings.timeControl;
    // A setting outside the table turns the clock off.
    if (!ClockOn()) game.clock.control = TIME_CONTROL_OFF;
    game.clock.turnPly = ShownPly();
    game.clock.lastTickMs = nowMs;
    // -1: no turn at the line's end is kept aside.
    game.clock.tipPly = -1;
}

// A position the rules end (mate, stalemate, a draw) ends the line.
static bool DecideByRules() {
    static constexpr struct {
        GameEnd end;
        Outcome outcome;
        const char* reason;
    } ends[] = {
        {END_WHITE_MATES, Outcome::WHITE_WINS, "Checkmate"},
        {END_BLACK_MATES, Outcome::BLACK_WINS, "Checkmate"},
        {END_STALEMATE, Outcome::DRAW, "Stalemate"},
        {END_REPETITION, Outcome::DRAW, "Draw by repetition"},
        {END_FIFTY_MOVES, Outcome::DRAW, "Fifty-move rule"},
        {END_MATERIAL, Outcome::DRAW, "No mating material"},
    };
    // An end not in the table leaves the result as it was and returns false.
    const GameEnd end = ChessRulesEnd();
    for (const auto& e : ends) {
        if (e.end != end) continue;
        game.result = {e.outcome, e.reason};
        return true;
    }
    return false;
}

static void Decide(Outcome outcome, const char* reason) {
    game.result = {outcome, reason};
    // Only endings in play offer a review; a loaded game's result goes through AdoptLoadedGame
    // without this.
    game.reviewOffer = true;
    Tell(true, "%s - %s", reason, OutcomeText(outcome));
}

// After a move at the line's end: the end of the game, or check.
static void AnnounceAfterMove() {
    // DecideByRules sets only the result, so the offer and the news are given here.
    if (DecideByRules()) {
        game.reviewOffer = true;
        Tell(true, "%s - %s", game.result.reason, OutcomeText(game.result.outcome));
        return;
    }
    if (InCheck(board.sideToMove)) Tell(false, "Check !");
}

static void ClearForNewLine(uint32_t nowMs) {
    // The engine's history up to its top becomes the whole line, without clocks or scores.
    SyncShown();
    game.length = ShownPly();
    for (int i = 0; i < game.length; ++i) TakeEntry(i);
    game.result = {Outcome::NONE, nullptr};
    game.reviewOffer = false;
    game.paused = false;
    game.hint = {};
    StartClock(nowMs);
}

void RestartClock(uint32_t nowMs) { StartClock(nowMs); }

void StartNewGameModel(uint32_t nowMs) {
    // The engine starts over first, so ClearForNewLine reads the fresh board.
    CmdNew();
    ClearEngineFlag(TIME_CONTROL);
    ClearForNewLine(nowMs);
    // Empty text with a new serial makes the strip drop what it shows and the panel's last
    // message.
    game.news = {{0}, false, game.news.serial + 1};
}

void AdoptLoadedGame(const char* recordedResult, uint32_t nowMs) {
    ClearEngineFlag(TIME_CONTROL);
    ClearForNewLine(nowMs);
    // An ending by the rules comes before the recorded one; a token not in the table ("*") leaves
    // the game going on.
    if (DecideByRules() || !recordedResult) return;
    static constexpr struct {
        const char* token;
        Outcome outcome;
        const char* reason;
    } recorded[] = {
        {"1-0", Outcome::WHITE_WINS, "Recorded: 1-0"},
        {"0-1", Outcome::BLACK_WINS, "Recorded: 0-1"},
        {"1/2-1/2", Outcome::DRAW, "Recorded: 1/2-1/2"},
    };
    for (const auto& r : recorded)
        if (!std::strcmp(recordedResult, r.token)) game.result = {r.outcome, r.reason};
}

// The turn's clock after the position shown changed (review, take-back):
// back at the line's end the turn goes on with the time it had used.
static void ClockFollowsShown() {
    GameClock& c = game.clock;
    // Example: the turn at ply 10 of a 10-move line has used 7000 ms and the player reviews to ply
    // 8: 10 and 7000 are kept aside and the turn's time at ply 8 is 0; back at ply 10, 7000 is
    // restored.
    if (c.turnPly == ShownPly()) return;
    if (c.turnPly == game.length && c.turnUsedMs > 0) {
        c.tipPly = c.turnPly;
        c.tipUsedMs = c.turnUsedMs;
    }
    c.turnPly = ShownPly();
    c.turnUsedMs = (!Reviewing() && c.tipPly == ShownPly()) ? c.tipUsedMs : 0;
}

bool ClockTick(uint32_t nowMs) {
    GameClock& c = game.clock;
    // The tick moves on before the running check, so time while the clock stands is dropped, never
    // charged later.
    const uint32_t delta = nowMs - c.lastTickMs;
    c.lastTickMs = nowMs;
    ClockFollowsShown();
    if (!ClockRunning()) return false;
    c.turnUsedMs += int32_t(delta);
    const int side = ShownSide();
    if (ClockRemaining(side) > 0) return false;
    // A side whose opponent has only its king draws on the flag instead of losing.
    if (game.loneKing[side ^ 1])
        Decide(Outcome::DRAW, side == WHITE ? "White's time is up" : "Black's time is up");
    else if (side == WHITE)
        Decide(Outcome::BLACK_WINS, "White lost on time");
    else
        Decide(Outcome::WHITE_WINS, "Black lost on time");
    return true;
}

static bool StepBack() {
    // historyTop below 0: nothing left to undo.
    if (historyTop < 0) return false;
    CmdUndo();
    SyncShown();
    return true;
}

static bool StepForward() {
    const int ply = ShownPly();
    if (ply >= game.length || !GameHasRoom()) return false;
    // A line move no longer legal here stops the replay.
    Move move = FindLegalMove(game.line[ply].move);
    if (!move) return false;
    DoMove(board.sideToMove, &move);
    HistoryEntry& e = gameHistory[historyTop];
    // The line's SAN, time and comment go back into the engine's history, one byte left for the
    // SAN's end.
    std::snprintf(e.san, sizeof e.san, "%.*s", int(sizeof e.san - 1), game.line[ply].san);
    e.elapsed = game.line[ply].elapsed;
    e.comment = game.line[ply].comment;
    SyncShown();
    return true;
}

void ReviewTo(int ply, uint32_t nowMs) {
    // Time used at the old position is charged before the position changes.
    ClockTick(nowMs);
    if (ply < 0) ply = 0;
    if (ply > game.length) ply = game.length;
    // Both loops stop early when a step fails, so the position may end short of ply.
    while (ShownPly() > ply && StepBack()) {
    }
    while (ShownPly() < ply && StepForward()) {
    }
    ClockFollowsShown();
}

int WouldDropMoves(Move move) {
    if (!Reviewing()) return 0;
    const Move legal = FindLegalMove(move);
    // The line's own next move drops nothing; otherwise a 20-move line shown at 12 drops 8.
    if (!legal || legal == FindLegalMove(game.line[ShownPly()].move)) return 0;
    return game.length - ShownPly();
}

// Appends the move just played to the line, with the mover's clock.
static void RecordMove(int mover, int32_t usedMs, int32_t whiteScore) {
    // After PlayMove, historyTop indexes the new move.
    const int ply = historyTop;
    TakeEntry(ply);
    game.length = ply + 1;
    // Clock before, less the time used, plus the increment: 180000 - 4200 + 2000 = 177800.
    if (ClockOn()) game.line[ply].clockMs = ClockBefore(ply, mover) - usedMs + IncrementMs();
    game.line[ply].score = whiteScore;
    game.clock.turnPly = ShownPly();
    game.clock.turnUsedMs = 0;
    game.clock.tipPly = -1;
}

// Plays move at the position shown as the line's next; verdicts as for a person.
static MoveVerdict PlayAtShown(Move move, MoveAuthor author, uint32_t nowMs, int32_t whiteScore,
                               const char* entered) {
    // The tick itself may end the game on the flag.
    if (ClockTick(nowMs) || ShownOver()) return MoveVerdict::GAME_OVER;
    const Move legal = FindLegalMove(move);
    if (!legal) {
        char name[16];
        MoveName(move, name, sizeof name);
        Tell(false, "Illegal move %s", name);
        return MoveVerdict::ILLEGAL;
    }
    // The line's own next move only steps forward, so the line and its recorded times and scores
    // stay.
    if (Reviewing() && legal == FindLegalMove(game.line[ShownPly()].move)) {
        StepForward();
        ClockFollowsShown();
        return MoveVerdict::PLAYED;
    }
    if (!GameHasRoom()) {
        Tell(false, "%s: %d half-moves", GAME_FULL_MESSAGE, GAME_HALF_MOVE_LIMIT);
        return MoveVerdict::GAME_FULL;
    }
    // A move from an earlier position ends the line there.
    ClockFollowsShown();
    const int32_t usedMs = game.clock.turnPly == ShownPly() ? game.clock.turnUsedMs : 0;
    // Cuts the line at the shown position; the result goes with the cut moves.
    game.length = ShownPly();
    game.result = {Outcome::NONE, nullptr};
    const int mover = board.sideToMove;
    // The engine takes the time used in seconds.
    if (!PlayMove(legal, usedMs / 1000.0, author, entered).played) return MoveVerdict::ILLEGAL;
    // RecordMove reads ShownPly, so the shown position must be updated first.
    SyncShown();
    RecordMove(mover, usedMs, whiteScore);
    // A hint belonged to the position before the move.
    game.hint = {};
    AnnounceAfterMove();
    return MoveVerdict::PLAYED;
}

MoveVerdict PlayPersonMove(Move move, uint32_t nowMs) {
    return PlayAtShown(move, MoveAuthor::PLAYER, nowMs, NO_SCORE, nullptr);
}

// A game's limits from the engine's own (the depth, the book, the threads,
// the strength) with the game's clocks.
static SearchLimits WithGameClocks(SearchLimits limits) {
    limits.depth = settings.searchDepth;
    limits.post = false;
    limits.threads = settings.searchThreads;
    // The book is used only when both the settings and the given limits allow it.
    limits.book = settings.book != 0 && limits.book;
    if (ClockOn()) {
        // With a clock the settings' depth gives way to 0, and each side's time left and increment
        // are passed in seconds.
        limits.depth = 0;
        limits.clock = true;
        for (int s : {WHITE, BLACK}) {
            const int32_t left = ClockRemaining(s);
            // A fallen flag passes 0, never a negative time.
            limits.time[s] = left > 0 ? float(left) / 1000.0f : 0.0f;
            limits.increment[s] = float(IncrementMs()) / 1000.0f;
        }
        limits.movesToGo = 0;
        limits.moveOverhead = FRONT_END_OVERHEAD_SECONDS;
    } else {
        limits.clock = false;
    }
    return limits;
}

SearchLimits ComputerLimits() { return WithGameClocks(GameLimits(board.sideToMove)); }
SearchLimits HintLimits() { return WithGameClocks(FullStrengthLimits(board.sideToMove)); }

static int32_t WhiteScore(const SearchResult& result, int side) {
    if (!result.scoreKnown) return NO_SCORE;
    // Negated when Black moved, so the line keeps White's view: 35 for Black becomes -35.
    return side == WHITE ? result.score : -result.score;
}

void PlayComputerResult(const SearchResult& result, uint32_t nowMs) {
    CountGameSearch(result);
    if (!result.best) {
        // Nothing to play (no room left in the game): the computer waits
        // rather than search the same position again and again.
        game.paused = true;
        Tell(true, "%s: the computer cannot move", GAME_FULL_MESSAGE);
        return;
    }
    // Read before the move, as the score is from the mover's side.
    const int side = board.sideToMove;
    PlayAtShown(result.best, MoveAuthor::ENGINE, nowMs, WhiteScore(result, side), nullptr);
}

void KeepHint(const SearchResult& result) {
    if (!result.best) {
        game.hint = {};
        return;
    }
    // Kept with the position's hash key, so the hint counts only while that position is on the
    // board.
    game.hint = {true, hashKey, result.best, WhiteScore(result, board.sideToMove)};
}

bool HintSquares(int* from, int* to) {
    if (!game.hint.shown || game.hint.key != hashKey) return false;
    *from = MoveFrom(game.hint.move);
    *to = MoveTo(game.hint.move);
    return true;
}

bool ShownScore(int32_t* white) {
    if (game.hint.shown && game.hint.key == hashKey && game.hint.score != NO_SCORE) {
        *white = game.hint.score;
        return true;
    }
    // Else the score recorded with the last move shown.
    const int last = ShownPly() - 1;
    if (last >= 0 && last < game.length && game.line[last].score != NO_SCORE) {
        *white = game.line[last].score;
        return true;
    }
    return false;
}

void TakeBackMove(uint32_t nowMs) {
    const int back = settings.gameMode == MODE_HUMAN_CPU ? 2 : 1;
    // The count is worked out first; in CPU vs CPU nothing is taken back.
    if (settings.gameMode == MODE_CPU_CPU) return;
    if (ShownPly() < back) {
        Tell(false, "No moves to undo !");
        return;
    }
    // Taking back only reviews: the moves stay in the line until a different move is played.
    ReviewTo(ShownPly() - back, nowMs);
    // What was said about the moves taken back no longer holds.
    game.news = {{0}, false, game.news.serial + 1};
}

void ResignGame(int side) {
    if (game.result.outcome != Outcome::NONE) return;
    // Goes to the line's end at the last tick's time, so no new time is charged.
    ReviewTo(game.length, game.clock.lastTickMs);
    Decide(side == WHITE ? Outcome::BLACK_WINS : Outcome::WHITE_WINS,
           side == WHITE ? "White resigns" : "Black resigns");
}

// Fewer moves than this and there is little to learn from a review.
static constexpr int REVIEW_OFFER_MIN_PLIES = 6;

bool TakeReviewOffer() {
    const bool offer = game.reviewOffer && game.length >= REVIEW_OFFER_MIN_PLIES;
    // The offer is used up whether or not the line was long enough.
    game.reviewOffer = false;
    return offer;
}

void TogglePause(uint32_t nowMs) {
    // Time up to now goes to the running clock; on resuming, the tick drops the paused time.
    ClockTick(nowMs);
    game.paused = !game.paused;
}

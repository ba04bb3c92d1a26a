#include "frontend/model/game_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/model/game.h"
#include "frontend/model/game_review.h"
#include "frontend/model/settings.h"
#include "records/pgn.h"
#include "records/review_pgn.h"
#include "records/version.h"
#include "search/strength.h"

// The clock after each move, for the saved game.
static const char* ClockNote(int i) {
    static char note[40];
    ClockComment(i, note, sizeof note);
    return note;
}

// Removes every line of the tag `name` from the extra tags.
static void DropExtraTag(const char* name) {
    if (!pgnTags.extraTags) return;
    const std::string start = std::string("[") + name + " ";
    std::string kept;
    const char* line = pgnTags.extraTags;
    while (*line) {
        const char* end = std::strchr(line, '\n');
        const size_t n = end ? size_t(end - line) + 1 : std::strlen(line);
        if (std::strncmp(line, start.c_str(), start.size()) != 0) kept.append(line, n);
        line += n;
    }
    pgnTags.extraTags = nullptr;  // the buffer starts again at the next append
    if (!kept.empty()) AppendExtraTags(kept.c_str(), kept.size());
}

static void AddExtraTag(const char* name, const char* value) {
    std::string tag = std::string("[") + name + " \"" + value + "\"]\n";
    AppendExtraTags(tag.c_str(), tag.size());
}

void ComputerName(char* out, int size) {
    if (IsWeakened(settings.strength))
        std::snprintf(out, size, "%s (%s)", PROGRAM_NAME, LevelForElo(settings.strength).name);
    else if (settings.searchDepth > 0)
        std::snprintf(out, size, "%s (depth %d)", PROGRAM_NAME, settings.searchDepth);
    else
        std::snprintf(out, size, "%s (full strength)", PROGRAM_NAME);
}

// A game played here names its players; a loaded one keeps its file's names.
static void NamePlayers() {
    if (pgnTags.fromRecord) return;
    char computer[64];
    ComputerName(computer, sizeof computer);
    for (int side : {WHITE, BLACK}) {
        const bool cpu = settings.gameMode == MODE_CPU_CPU ||
                         (settings.gameMode == MODE_HUMAN_CPU && side != settings.playerColor);
        const char* name = cpu ? computer : settings.playerName;
        SetPgnText(side == WHITE ? &pgnTags.white : &pgnTags.black, name, std::strlen(name));
        // A chosen level is a rating: the computer's Elo tag gives it.
        char** elo = side == WHITE ? &pgnTags.whiteElo : &pgnTags.blackElo;
        std::free(*elo);
        *elo = nullptr;
        if (cpu && IsWeakened(settings.strength)) {
            char rating[16];
            StrengthTagText(settings.strength, rating, sizeof rating);
            SetPgnText(elo, rating, std::strlen(rating));
        }
    }
}

static const char* ReviewSettingText() {
    static char text[32];
    std::snprintf(text, sizeof text, "%g s a move", double(GAME_REVIEW_SECONDS));
    return text;
}

// Save game writes the review of the line with it; the resume file never
// does (read back, it would become the moves' own comments).
static bool withReview = false;

// Writes with the line whole, then shows the position the player was at.
static bool WriteWhole(const char* path, bool append) {
    const int shown = ShownPly();
    ReviewTo(game.length, game.clock.lastTickMs);
    const char* result = ResultToken(game.result.outcome);
    SetPgnText(&pgnTags.result, result, std::strlen(result));
    DropExtraTag("TimeControl");
    if (const char* control = TimeControlTag()) AddExtraTag("TimeControl", control);
    NamePlayers();
    moveCommentHook = ClockNote;
    const int written = withReview && ReviewFitsLine() && lineReview.result.count > 1
                            ? WriteReviewedGame(path, lineReview.result, ReviewSettingText(),
                                                append ? 1 : 0, result)
                            : WritePgn(path, result, append ? 1 : 0);
    moveCommentHook = nullptr;
    ReviewTo(shown, game.clock.lastTickMs);
    return written == 0;
}

// The writer replaces or appends whole or not at all (a temporary file
// renamed over the old one), so a crash never leaves half a game. A saved
// game carries the review's marks when the game was analysed.
bool WriteGameFile(const char* path, bool append) {
    withReview = true;
    const bool written = WriteWhole(path, append);
    withReview = false;
    return written;
}

bool LoadGameFile(const char* path, uint32_t nowMs) {
    if (LoadPgnGame(path) != 0) return false;
    DropExtraTag(STATE_TAG);
    AdoptLoadedGame(pgnTags.result, nowMs);
    return true;
}

// The state tag's value: key=value pairs parted by ";", with ";", quotes,
// backslashes and "%" written as %XX.
static void AddPair(std::string& out, const char* key, const char* value) {
    out += key;
    out += '=';
    for (const char* c = value; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < ' ' || u == ';' || u == '"' || u == '\\' || u == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", u);
            out += code;
        } else {
            out += *c;
        }
    }
    out += ';';
}

static void AddNumber(std::string& out, const char* key, long value) {
    AddPair(out, key, std::to_string(value).c_str());
}

static std::string StateText() {
    std::string out;
    SettingLines(
        settings,
        [](void* text, const char* key, const char* value) {
            AddPair(*static_cast<std::string*>(text), key, value);
        },
        &out);
    AddPair(out, "file_name", settings.fileName);
    AddPair(out, "game_clock", timeControls[game.clock.control].name);
    AddNumber(out, "review", ShownPly());
    AddNumber(out, "paused", game.paused ? 1 : 0);
    const int tip = game.clock.turnPly == game.length  ? game.clock.turnUsedMs
                    : game.clock.tipPly == game.length ? game.clock.tipUsedMs
                                                       : 0;
    AddNumber(out, "turn_ms", tip);
    AddNumber(out, "played_here", pgnTags.fromRecord ? 0 : 1);
    AddPair(out, "reason", game.result.reason ? game.result.reason : "");
    return out;
}

bool SaveResume(const char* path) {
    AddExtraTag(STATE_TAG, StateText().c_str());
    const bool written = WriteWhole(path, false);
    DropExtraTag(STATE_TAG);
    return written;
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of key in the state text, decoded; false when absent.
static bool StateValue(const std::string& state, const char* key, std::string* out) {
    const std::string want = std::string(key) + "=";
    size_t at = 0;
    while (at < state.size()) {
        size_t end = state.find(';', at);
        if (end == std::string::npos) end = state.size();
        if (state.compare(at, want.size(), want) == 0) {
            out->clear();
            for (size_t i = at + want.size(); i < end; ++i) {
                if (state[i] == '%' && i + 2 < end && HexValue(state[i + 1]) >= 0 &&
                    HexValue(state[i + 2]) >= 0) {
                    out->push_back(char(HexValue(state[i + 1]) * 16 + HexValue(state[i + 2])));
                    i += 2;
                } else {
                    out->push_back(state[i]);
                }
            }
            return true;
        }
        at = end + 1;
    }
    return false;
}

static long StateNumber(const std::string& state, const char* key, long fallback) {
    std::string text;
    if (!StateValue(state, key, &text) || text.empty()) return fallback;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return *end ? fallback : v;
}

// The state tag's value from the extra tags ("" without one).
static std::string TakeStateTag() {
    std::string state;
    const std::string start = std::string("[") + STATE_TAG + " \"";
    if (pgnTags.extraTags) {
        const char* at = std::strstr(pgnTags.extraTags, start.c_str());
        if (at) {
            at += start.size();
            const char* end = std::strstr(at, "\"]");
            if (end) state.assign(at, size_t(end - at));
        }
    }
    DropExtraTag(STATE_TAG);
    return state;
}

// "[%clk 0:04:57.6]" in a move's comment: the clock in milliseconds, and the
// note taken out of the comment (it is written again from the line).
static int32_t TakeClockNote(char* comment) {
    if (!comment) return NO_CLOCK;
    char* at = std::strstr(comment, "[%clk ");
    if (!at) return NO_CLOCK;
    int h = 0, m = 0;
    double s = 0;
    if (std::sscanf(at + 6, "%d:%d:%lf", &h, &m, &s) != 3 || h < 0 || m < 0 || s < 0 || h > 999)
        return NO_CLOCK;
    char* end = std::strchr(at, ']');
    if (!end) return NO_CLOCK;
    // The note alone in its braces goes with them.
    char* from = at;
    char* to = end + 1;
    if (from > comment && from[-1] == '{' && *to == '}') {
        --from;
        ++to;
    }
    std::memmove(from, to, std::strlen(to) + 1);
    return int32_t(h) * 3600000 + int32_t(m) * 60000 + int32_t(s * 1000 + 0.5);
}

static bool BlankText(const char* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\n' && *text != '\t') return false;
    return true;
}

bool LoadResume(const char* path, uint32_t nowMs) {
    if (access(path, R_OK) != 0) return false;
    if (LoadPgnGame(path) != 0) return false;
    const std::string state = TakeStateTag();
    // The settings in force when the game was left, each pair as
    // kestrel.cfg would give it.
    Settings s = settings;
    std::string text;
    for (size_t at = 0; at < state.size();) {
        size_t end = state.find(';', at);
        if (end == std::string::npos) end = state.size();
        const std::string pair = state.substr(at, end - at);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            const std::string key = pair.substr(0, eq);
            if (StateValue(state, key.c_str(), &text))
                ApplySettingLine(&s, key.c_str(), text.c_str());
        }
        at = end + 1;
    }
    if (StateValue(state, "file_name", &text))
        std::snprintf(s.fileName, sizeof s.fileName, "%s", text.c_str());
    SanitizeSettings(&s, s.searchThreads);
    settings = s;
    const char* recorded = pgnTags.result;
    AdoptLoadedGame(recorded, nowMs);
    if (StateValue(state, "game_clock", &text)) game.clock.control = ParseTimeControl(text.c_str());
    for (int i = 0; i < game.length; ++i) {
        game.line[i].clockMs = TakeClockNote(game.line[i].comment);
        if (BlankText(game.line[i].comment))
            game.line[i].comment = gameHistory[i].comment = nullptr;
    }
    // A resignation or a flag is not in the position: the file's reason says it.
    if (StateValue(state, "reason", &text) && !text.empty() &&
        game.result.outcome != Outcome::NONE) {
        static char reason[64];
        std::snprintf(reason, sizeof reason, "%s", text.c_str());
        game.result.reason = reason;
    }
    const long turn = StateNumber(state, "turn_ms", 0);
    game.clock.turnUsedMs = turn > 0 && turn < 24L * 3600 * 1000 ? int32_t(turn) : 0;
    if (StateNumber(state, "played_here", 0) == 1) {
        // Named again from the settings at the next save.
        pgnTags.fromRecord = false;
        std::free(pgnTags.white);
        std::free(pgnTags.black);
        pgnTags.white = pgnTags.black = nullptr;
    }
    ReviewTo(int(StateNumber(state, "review", game.length)), nowMs);
    game.paused = StateNumber(state, "paused", 0) == 1;
    return true;
}

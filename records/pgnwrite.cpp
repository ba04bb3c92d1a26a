#include <cstdio>
#include <cstring>
#include <ctime>

#include "records/pgn.h"
#include "records/version.h"
#include "search/flags.h"

constexpr size_t LINE_WIDTH = 80;

static const char* Text(const char* s) { return s ? s : ""; }

static void WritePlayer(FILE* f, const char* tag, const char* kept, int engineSide, int colour) {
    if (kept)
        std::fprintf(f, "[%s \"%s\"]\n", tag, kept);
    else if (engineSide == colour)
        std::fprintf(f, "[%s \"%s %s\"]\n", tag, PROGRAM_NAME, PROGRAM_VERSION);
    else
        std::fprintf(f, "[%s \"%s\"]\n", tag, playerName);
}

static void WriteComment(FILE* f, const char* comment) {
    std::fputs(comment, f);
    size_t n = std::strlen(comment);
    if (n && comment[n - 1] != '\n') std::fputc('\n', f);
}

int WritePgn(const char* path, const char* resultText, int append) {
    FILE* f = std::fopen(path, append ? "a+" : "w");
    if (!f) {
        std::printf("Cannot write to file %s\n", path);
        return -1;
    }
    // A game appended to a file whose last line is unfinished starts on a
    // line of its own.
    if (append && std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) != '\n') std::fputc('\n', f);
    std::fseek(f, 0, SEEK_END);
    std::fprintf(f, "[Event \"%s\"]\n", Text(pgnTags.event));
    std::fprintf(f, "[Site \"%s\"]\n", Text(pgnTags.site));
    if (pgnTags.date) {
        std::fprintf(f, "[Date \"%s\"]\n", pgnTags.date);
    } else {
        std::time_t now = std::time(nullptr);
        std::tm* t = std::localtime(&now);
        std::fprintf(f, "[Date \"%4d.%02d.%02d\"]\n", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday);
    }
    std::fprintf(f, "[Round \"%s\"]\n", Text(pgnTags.round));
    WritePlayer(f, "White", pgnTags.white, computerSide, WHITE);
    WritePlayer(f, "Black", pgnTags.black, computerSide, BLACK);
    bool engineWhite = computerSide == WHITE;
    if (pgnTags.whiteElo)
        std::fprintf(f, "[WhiteELO \"%s\"]\n", pgnTags.whiteElo);
    else
        std::fprintf(f, "[WhiteELO \"%d\"]\n", engineWhite ? myRating : opponentRating);
    if (pgnTags.blackElo)
        std::fprintf(f, "[BlackELO \"%s\"]\n", pgnTags.blackElo);
    else
        std::fprintf(f, "[BlackELO \"%d\"]\n", engineWhite ? opponentRating : myRating);
    if (pgnTags.result) {
        std::fprintf(f, "[Result \"%s\"]\n", pgnTags.result);
    } else if (resultText) {
        int n = int(std::strcspn(resultText, " {"));
        std::fprintf(f, "[Result \"%.*s\"]\n", n, resultText);
    } else {
        std::fprintf(f, "[Result \"\"]\n");
    }
    if (pgnTags.extraTags) std::fputs(pgnTags.extraTags, f);
    std::fputc('\n', f);
    if (pgnTags.initialComment) {
        std::fprintf(f, "\n%s\n", pgnTags.initialComment);
        size_t n = std::strlen(pgnTags.initialComment);
        if (n && pgnTags.initialComment[n - 1] != '\n') std::fputc('\n', f);
    }

    char line[100 + 16];
    size_t length = 0;
    for (int i = 0; i <= historyTop; ++i) {
        const HistoryEntry& e = gameHistory[i];
        if (i % 2 == 0)
            length += size_t(std::snprintf(line + length, sizeof line - length, "%d. ", i / 2 + 1));
        length += size_t(
            std::snprintf(line + length, sizeof line - length, "%.*s ", int(sizeof e.san), e.san));
        if (length > LINE_WIDTH) {
            size_t cut = LINE_WIDTH - 1;
            while (cut > 0 && line[cut] != ' ') --cut;
            std::fwrite(line, 1, cut, f);
            std::fputc('\n', f);
            length -= cut + 1;
            std::memmove(line, line + cut + 1, length);
        }
        if (e.comment) {
            std::fwrite(line, 1, length, f);
            std::fputc('\n', f);
            WriteComment(f, e.comment);
            length = 0;
        }
    }
    std::fwrite(line, 1, length, f);
    if (resultText) std::fputs(resultText, f);
    std::fputs("\n\n", f);
    bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed) {
        std::printf("Error writing to file %s\n", path);
        return -1;
    }
    return 0;
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "records/pgn.h"

PgnTags pgnTags = {};
char playerName[PLAYER_NAME_SIZE] = "";
int myRating = 0;
int opponentRating = 0;

// One growable buffer per history slot. DoMove nulls a slot's comment
// pointer; a pointer that no longer points at the slot's buffer means the
// slot was reused, so its old text is dropped before appending.
struct CommentBuffer {
    char* text;
    size_t length;
    size_t capacity;
};
static CommentBuffer commentStore[HISTORY_SIZE];

static void FreeText(char** slot) {
    std::free(*slot);
    *slot = nullptr;
}

void ResetPgnTags() {
    for (char** slot :
         {&pgnTags.event, &pgnTags.site, &pgnTags.date, &pgnTags.round, &pgnTags.white,
          &pgnTags.black, &pgnTags.whiteElo, &pgnTags.blackElo, &pgnTags.result})
        FreeText(slot);
    // The appendable texts keep their buffers for the next game.
    pgnTags.extraTags = nullptr;
    pgnTags.initialComment = nullptr;
    pgnTags.fromRecord = false;
}

void SetPgnText(char** slot, const char* value, size_t n) {
    if (n > PGN_TEXT_LIMIT) n = PGN_TEXT_LIMIT;
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return;  // keeps the old value
    std::memcpy(copy, value, n);
    copy[n] = 0;
    std::free(*slot);
    *slot = copy;
}

// Grows buffer to hold length + n + 1 bytes within the cap; returns the
// number of bytes that may be appended.
static size_t Reserve(char** buffer, size_t length, size_t* capacity, size_t n) {
    if (length >= PGN_TEXT_LIMIT) return 0;
    if (n > PGN_TEXT_LIMIT - length) n = PGN_TEXT_LIMIT - length;
    if (length + n + 1 > *capacity) {
        size_t grown = *capacity ? *capacity : 64;
        while (grown < length + n + 1) grown *= 2;
        char* bigger = static_cast<char*>(std::realloc(*buffer, grown));
        if (!bigger) return 0;
        *buffer = bigger;
        *capacity = grown;
    }
    return n;
}

// The two texts that grow by appending keep their lengths here, so that many
// small appends stay linear.
static CommentBuffer extraBuffer, initialBuffer;

static int AppendToBuffer(CommentBuffer& store, char** pointer, const char* text, size_t n) {
    if (*pointer != store.text) store.length = 0;  // the text was reset meanwhile
    size_t room = Reserve(&store.text, store.length, &store.capacity, n);
    if (store.text) {
        std::memcpy(store.text + store.length, text, room);
        store.length += room;
        store.text[store.length] = 0;
        *pointer = store.text;
    }
    return room == n ? 0 : -1;
}

int AppendExtraTags(const char* text, size_t n) {
    return AppendToBuffer(extraBuffer, &pgnTags.extraTags, text, n);
}

int AppendComment(const char* text, size_t n) {
    if (pgnMode != PGN_LOAD) return 0;
    if (historyTop < 0) return AppendToBuffer(initialBuffer, &pgnTags.initialComment, text, n);
    return AppendToBuffer(commentStore[historyTop], &gameHistory[historyTop].comment, text, n);
}

void TrimCommentEnd() {
    if (pgnMode != PGN_LOAD) return;
    CommentBuffer& store = historyTop < 0 ? initialBuffer : commentStore[historyTop];
    char* text = historyTop < 0 ? pgnTags.initialComment : gameHistory[historyTop].comment;
    if (!text || text != store.text) return;
    while (store.length > 0 && std::strchr(" \t\n\r\f", text[store.length - 1])) --store.length;
    text[store.length] = 0;
}

void ClearComments() {
    for (int i = 0; i < HISTORY_SIZE; ++i) {
        gameHistory[i].comment = nullptr;
        commentStore[i].length = 0;
    }
}

#include "search/hot_paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The other levels' tables, defined by their copies of hot_paths_entries.cpp;
// the build says which copies it made.
#ifdef KESTREL_LEVEL_V2
namespace level_v2 {
extern const HotPaths hotPaths;
}
#endif
#ifdef KESTREL_LEVEL_V3
namespace level_v3 {
extern const HotPaths hotPaths;
}
#endif

static bool ProcessorRuns(CodeLevel level) {
#if defined(__x86_64__) && (defined(KESTREL_LEVEL_V2) || defined(KESTREL_LEVEL_V3))
    // Also checks that the system saves the AVX registers on a switch.
    __builtin_cpu_init();
#if defined(__clang__)
    // Clang knows the features, not the levels: those of each level its
    // compiler may use in the engine's code (every processor with AVX2 also
    // has the count-leading-zeros and MOVBE instructions of x86-64-v3).
    const bool v2 = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("sse4.2") &&
                    __builtin_cpu_supports("ssse3");
    if (level == CodeLevel::V2) return v2;
    if (level == CodeLevel::V3)
        return v2 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("fma");
#else
    if (level == CodeLevel::V2) return __builtin_cpu_supports("x86-64-v2");
    if (level == CodeLevel::V3) return __builtin_cpu_supports("x86-64-v3");
#endif
#endif
    return level == CodeLevel::BASELINE;
}

static const HotPaths* BuiltLevel(CodeLevel level) {
    switch (level) {
        case CodeLevel::BASELINE:
            return &level_baseline::hotPaths;
#ifdef KESTREL_LEVEL_V2
        case CodeLevel::V2:
            return &level_v2::hotPaths;
#endif
#ifdef KESTREL_LEVEL_V3
        case CodeLevel::V3:
            return &level_v3::hotPaths;
#endif
        default:
            return nullptr;
    }
}

const HotPaths* HotPathsOf(CodeLevel level) {
    return ProcessorRuns(level) ? BuiltLevel(level) : nullptr;
}

bool ParseCodeLevel(const char* text, CodeLevel* level) {
    static constexpr struct {
        const char* name;
        const char* longName;
        CodeLevel level;
    } names[] = {{"baseline", "x86-64", CodeLevel::BASELINE},
                 {"v2", "x86-64-v2", CodeLevel::V2},
                 {"v3", "x86-64-v3", CodeLevel::V3}};
    for (const auto& n : names)
        if (!std::strcmp(text, n.name) || !std::strcmp(text, n.longName)) {
            *level = n.level;
            return true;
        }
    return false;
}

static const HotPaths* BestLevel() {
    for (int i = CODE_LEVEL_COUNT - 1; i > 0; i--)
        if (const HotPaths* p = HotPathsOf(CodeLevel(i))) return p;
    return BuiltLevel(CodeLevel::BASELINE);
}

static const HotPaths* ChooseLevel() {
    const char* wanted = std::getenv("KESTREL_CPU");
    if (!wanted || !*wanted) return BestLevel();
    CodeLevel level;
    const HotPaths* chosen = nullptr;
    if (!ParseCodeLevel(wanted, &level)) {
        std::fprintf(stderr, "KESTREL_CPU=%s: not an instruction level (baseline, v2 or v3)",
                     wanted);
    } else if (!BuiltLevel(level)) {
        std::fprintf(stderr, "KESTREL_CPU=%s: this build has no such level", wanted);
    } else if (!(chosen = HotPathsOf(level))) {
        std::fprintf(stderr, "KESTREL_CPU=%s: this processor cannot run that level", wanted);
    }
    if (chosen) return chosen;
    chosen = BestLevel();
    std::fprintf(stderr, "; running %s\n", chosen->name);
    return chosen;
}

const HotPaths& ChosenHotPaths() {
    static const HotPaths* const chosen = ChooseLevel();
    return *chosen;
}

// Chosen before main() runs, so that a message about KESTREL_CPU comes first.
static const HotPaths& chosenAtStart = ChosenHotPaths();

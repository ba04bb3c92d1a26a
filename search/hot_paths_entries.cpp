// Compiled once per instruction level: that level's entry points.
#include "position/perft.h"
#include "search/hot_paths.h"
#include "search/search.h"

#ifndef KESTREL_LEVEL_NAME
#define KESTREL_LEVEL_NAME "baseline"
#endif

inline namespace KESTREL_LEVEL_NAMESPACE {

extern const HotPaths hotPaths = {KESTREL_LEVEL_NAME, &SearchRootMoves, &SearchIteration, &Perft};

}  // namespace KESTREL_LEVEL_NAMESPACE

// The namespace of the engine's hot code.
//
// The hot code (generation, attacks, make/unmake, evaluation, the search) is
// compiled once for each x86-64 instruction level the build offers, from the
// same source; the program picks one level when it starts (search/hot_paths.h).
// Every compilation of it puts its functions, and the inline helpers it
// declares, into a namespace named for its level, so that a helper compiled
// with one level's instructions never stands in for another level's copy at
// link time. The build names the level of the extra copies; everything else
// sees the baseline level, the one every processor runs. Data stays outside
// the namespace: there is one board, one set of tables and one transposition
// table whatever level runs.
#pragma once

#ifndef KESTREL_LEVEL_NAMESPACE
#define KESTREL_LEVEL_NAMESPACE level_baseline
#endif

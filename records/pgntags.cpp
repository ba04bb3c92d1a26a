#include "records/pgn.h"

// Placeholder until the PGN reader and writer land: no tags are kept yet.
void ResetPgnTags() {}

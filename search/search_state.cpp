#include "search/search_state.h"

thread_local constinit SearchState searchState;

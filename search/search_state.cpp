/*
 * Defines each thread's search state and the one search request that Think fills.
 */
#include "search/search_state.h"

#include "search/search.h"
#include "search/timecontrol.h"

thread_local constinit SearchState searchState;

// Before any Think: no fixed depth, endless time, no node budget.
SearchRequest searchRequest = {0, ENDLESS_SECONDS, ENDLESS_SECONDS, 0};

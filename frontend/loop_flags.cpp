/*
 * Starts with a redraw pending and the computer playing, and the panel and hint request off.
 */
#include "frontend/loop_flags.h"

int32_t redrawPending = 1;
int32_t computerEnabled = 1;
int32_t showPanel = 0;
int32_t hintRequested = 0;

#include "position/hooks.h"

void (*displayBoardHook)() = nullptr;
bool (*lowerCasePromotionHook)() = nullptr;

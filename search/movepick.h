// Move ordering and static exchange.
#pragma once

#include "position/position.h"

// Material outcome of the exchange sequence that move starts on its destination.
int ExchangeValue(Move move);

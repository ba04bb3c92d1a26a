// The perft mode of kestrel-engine: leaf counts of the move generator.
#pragma once

#include "position/perft.h"

// The perft mode of kestrel-engine: argv after "perft". Returns the exit status.
int RunPerft(int argc, char** argv);

// Fixed-depth search over a fixed set of positions: the engine's node-count signature.
#pragma once

int RunBench(int depth);

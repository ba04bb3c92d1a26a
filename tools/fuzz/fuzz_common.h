// Shared set-up of the fuzz targets: the engine started once with small hash
// tables, its standard output sent to /dev/null, and a private working
// directory for the files it writes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/lifecycle.h"
#include "position/tables.h"
#include "search/hashtable.h"

inline void FuzzStartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    std::freopen("/dev/null", "w", stdout);
    char pattern[] = "/tmp/kestrel-fuzz-XXXXXX";
    if (mkdtemp(pattern) && chdir(pattern) == 0) {
    }
    EngineStart();
    // Games are reset for every input: small hash tables keep that cheap.
    CalcHashSize(4096);
    AllocateTables();
}

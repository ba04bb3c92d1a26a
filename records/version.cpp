#include "records/version.h"

// The build passes the version declared once for the whole project, so the
// programs, the packages and their file names cannot disagree.
#ifndef KESTREL_VERSION
#error "KESTREL_VERSION comes from the build (the project's version)"
#endif

const char* const PROGRAM_NAME = "Kestrel";
const char* const PROGRAM_VERSION = KESTREL_VERSION;

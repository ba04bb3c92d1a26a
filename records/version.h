// The program's name and version, as the banners, the protocols' greetings
// and the PGN player tags show them.
#pragma once

extern const char* const PROGRAM_NAME;
extern const char* const PROGRAM_VERSION;

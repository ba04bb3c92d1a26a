// The console: kestrel-engine's interactive mode on standard input.
#pragma once

int RunConsole();

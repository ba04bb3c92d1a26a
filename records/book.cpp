#include "records/book.h"

// Placeholder until the book lands: there is no book.
int BookProbe(int) { return 5; }

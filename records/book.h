// Opening book.
#pragma once

// Asks the book for a move in the current position. 0: a move was chosen and
// stored in rootBestMove; other codes say why not (5: no book).
int BookProbe(int mode);

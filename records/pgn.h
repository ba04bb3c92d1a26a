// PGN tags kept from the last loaded game.
#pragma once

// Sets every tag value, the extra tags and the initial comment to absent.
void ResetPgnTags();

// The check both SDL platforms' tests make of their key tables.
#pragma once

#include <gtest/gtest.h>

#include "platform/platform.h"

// Each case's key (Case::key), pressed and released through SDL's queue by
// pushKey(key, down), must come back from the platform (next()) as its
// button (Case::button) going down, then up.
template <class Case, class PushKey, class Next>
void ExpectKeysAsButtons(const Case* begin, const Case* end, PushKey pushKey, Next next) {
    for (const Case* c = begin; c != end; ++c) {
        pushKey(c->key, true);
        pushKey(c->key, false);
        PlatformEvent down = next(), up = next();
        EXPECT_EQ(down.type, EVENT_BUTTON_DOWN) << c->key;
        EXPECT_EQ(down.button, c->button) << c->key;
        EXPECT_EQ(up.type, EVENT_BUTTON_UP) << c->key;
        EXPECT_EQ(up.button, c->button) << c->key;
    }
}

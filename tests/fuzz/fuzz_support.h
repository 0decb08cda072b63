// What the model fuzz targets share: the test platform the message boxes go to, made once for
// the whole run, and the check that ends the run on a broken promise. No GL context is made:
// GL calls then do nothing, while the drawing still reads every array it would send.
#pragma once

#include "tests/support/test_platform.h"

inline TestPlatform& fuzzPlatform() {
    static TestPlatform platform;
    return platform;
}

inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

// What the model fuzz targets share: the test platform the message boxes go to, made once for
// the whole run, the check that ends the run on a broken promise, and the check of what a
// draw hands to GL. GL reads the vertex arrays itself, inside Mesa, where the sanitizers do
// not look (and with no GL context, as in the OBJ and 3DS targets, it reads nothing at all),
// so a target that draws checks every vertex number the draw sends against the arrays it
// sends them from; the draw itself then runs for the reads our own drawing code makes.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "tests/support/test_platform.h"

inline TestPlatform& fuzzPlatform() {
    static TestPlatform platform;
    return platform;
}

inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

// Stops unless vertex number `index` lies inside each of the arrays of these sizes.
inline void requireVertexInside(long long index, std::initializer_list<std::size_t> arraySizes) {
    require(index >= 0);
    for (std::size_t size : arraySizes) require(static_cast<std::size_t>(index) < size);
}

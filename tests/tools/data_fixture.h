// Shared by the tests of the shipped data/: a GL context for the program's own loaders, and the
// edge bookkeeping that tells whether a surface of faces is closed and consistently wound.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/load_failed.h"
#include "core/vector.h"
#include "core/vector_math.h"
#include "tests/support/test_platform.h"

// The tests run from the repository root, where the program finds data/ too.
class ShippedDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadFailed = 0;
        platform.makeOffscreenContext(64, 64);
    }
    void TearDown() override { loadFailed = 0; }

    TestPlatform platform;
};

// Directed edges between points named by a key (a vertex index, or a position rounded to a
// grid): a closed, consistently wound surface uses every edge once in each direction.
template <typename Key>
class EdgeCount {
  public:
    void add(const Key& from, const Key& to) { ++directed[{from, to}]; }

    // Every edge is crossed exactly once each way.
    bool closedAndConsistent() const {
        for (const auto& [edge, count] : directed) {
            auto back = directed.find({edge.second, edge.first});
            if (count != 1 || back == directed.end() || back->second != 1) return false;
        }
        return !directed.empty();
    }

    std::map<std::pair<Key, Key>, int> directed;
};

// A position as a key, rounded to a ten-thousandth.
using PointKey = std::array<long, 3>;
inline PointKey keyOf(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

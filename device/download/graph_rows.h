#pragma once

#include <cstdint>

#include "download/Database.h"
#include "palvex.pb.h"

namespace palvex {

// Writes the oscillation graphs of one measurement: a graafik row per result and a gpunkt row
// per sample. Point keys are consecutive from above the greatest key in the table (and never
// below the current second's first key), so they cannot collide with each other or with rows
// already there; the measurement's transaction keeps other writers out meanwhile.
class GraphWriter {
public:
    explicit GraphWriter(Database& db);
    void insert(const Result& result);

    // A graph holds at most this many samples; more are not stored.
    static constexpr std::size_t kMaxSamples = 1280;

private:
    Statement m_graph;
    Statement m_point;
    int64_t m_nextPointKey;
};

}  // namespace palvex

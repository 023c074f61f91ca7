#pragma once

#include <QtGlobal>

#include <array>

namespace palvex {

// A measurement as the results grid shows it, for a comparison: its key and
// its five values rounded to their display precision, in the order frequency,
// decrement, stiffness, creep, relaxation.
struct ComparedValues {
    qint64 ResultId = 0;
    std::array<double, 5> Values{};
};

}  // namespace palvex

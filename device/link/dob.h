#pragma once

#include <cstdint>

namespace palvex {

// A date of birth as the device stores it: day in bits 0-4, month in bits 5-8, year above.
constexpr uint32_t packDob(int year, int month, int day) {
    return static_cast<uint32_t>(year) * 512u + static_cast<uint32_t>(month) * 32u +
           static_cast<uint32_t>(day);
}

}  // namespace palvex

#pragma once

#include <cstdint>
#include <optional>

namespace palvex {

// A date of birth as the device stores it: day in bits 0-4, month in bits 5-8, year above.
constexpr uint32_t packDob(int year, int month, int day) {
    return static_cast<uint32_t>(year) * 512u + static_cast<uint32_t>(month) * 32u +
           static_cast<uint32_t>(day);
}

struct CalendarDate {
    int year;
    int month;
    int day;
};

// The date a packed birth date names; none for 0 (not given) and for impossible dates such as
// month 13 or day 0, which a device may hold after a faulty entry.
constexpr std::optional<CalendarDate> unpackDob(uint32_t dob) {
    const CalendarDate date{static_cast<int>(dob >> 9), static_cast<int>(dob >> 5 & 15u),
                            static_cast<int>(dob & 31u)};
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) {
        return std::nullopt;
    }
    constexpr int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0);
    const int days = date.month == 2 && !leap ? 28 : kDaysIn[date.month - 1];
    if (date.day > days) {
        return std::nullopt;
    }
    return date;
}

}  // namespace palvex

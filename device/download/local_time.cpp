/*
 * Formats Unix times as local-time text, with or without milliseconds, using the host's time zone
 * rules.
 */
#include "local_time.h"

#include <cstdio>
#include <ctime>

namespace palvex {
namespace {

std::tm localFields(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

}  // namespace

std::string localTimeText(int64_t unixSeconds) {
    std::tm f = localFields(unixSeconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.tm_year + 1900,
                  f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    return text;
}

std::string localTimeTextMs(int64_t unixMilliseconds) {
    int64_t seconds = unixMilliseconds / 1000;
    int64_t millis = unixMilliseconds % 1000;
    // Keeps the millisecond part non-negative for times before 1970: -1500 ms becomes second -2
    // plus 500 ms, so the text ends in .500.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, ".%03d", static_cast<int>(millis));
    return localTimeText(seconds) + suffix;
}

}  // namespace palvex

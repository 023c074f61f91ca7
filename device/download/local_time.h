#pragma once

#include <cstdint>
#include <string>

namespace palvex {

// A device time (Unix seconds, UTC) as the database stores times: zero-padded local time
// "YYYY-MM-DD HH:MM:SS", converted with the offset in force at that moment itself, so a tap
// measured before a daylight-saving change keeps its own offset.
std::string localTimeText(int64_t unixSeconds);

// The same with milliseconds ("YYYY-MM-DD HH:MM:SS.mmm"), where the newest row is decided by
// its time.
std::string localTimeTextMs(int64_t unixMilliseconds);

}  // namespace palvex

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvex {

// A switch between standard and daylight time: month 1-12, week 1-5 (5 = last), day of the
// week 0-6 (0 = Sunday), local time of day. All zero when the zone has no daylight time.
struct ZoneTransition {
    int month = 0;
    int week = 0;
    int dayOfWeek = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A time zone as minutes to add to local time to get UTC (positive west of Greenwich).
struct ZoneRule {
    int biasMinutes = 0;
    int daylightBiasMinutes = 0;  // added to the bias while daylight time is in force
    ZoneTransition daylightStart;
    ZoneTransition standardStart;
};

// Reads a POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3", "JST-9", "<+0330>-3:30").
// None for text that is not a rule or uses day forms the device cannot express (Jn, n).
std::optional<ZoneRule> parsePosixZoneRule(std::string_view rule);

// The rule text the device parses: "XXX" S "YYY" D ",M" daylight start ",M" standard start,
// where S and D are the UTC offsets of standard and daylight time. The device's parser takes
// whole hours only, so half-hour zones are truncated toward zero (India's -5:30 is sent as -5).
std::string deviceZoneRule(const ZoneRule& zone);

// The POSIX rule of this system's zone: the TZ variable when it holds a rule, else the
// footer line of the zone file it names (or of /etc/localtime). "UTC0" when none is found.
std::string systemPosixZoneRule();

// The device rule text of this system's zone.
std::string systemDeviceZoneRule();

}  // namespace palvex

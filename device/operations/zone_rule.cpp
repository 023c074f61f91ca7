#include "zone_rule.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "operations/bounded_file.h"

namespace palvex {
namespace {

constexpr int kDefaultDaylightShiftMinutes = -60;
constexpr int kDefaultTransitionHour = 2;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr int kLastMinuteOrSecond = 59;
// A zone's offset from UTC is at most a day; a transition may fall up to a week after
// midnight of its day (the extended form glibc reads).
constexpr int kMaxOffsetHours = 24;
constexpr int kMaxTransitionHours = 7 * 24 - 1;
constexpr int kMonths = 12;
constexpr int kLastWeek = 5;
constexpr int kLastDayOfWeek = 6;
constexpr std::size_t kShortestName = 3;
// Zone files are a few kilobytes; TZ may name anything, a device file too.
constexpr std::size_t kMaxZoneFileSize = 1024 * 1024;

// A small cursor over the rule text.
class RuleReader {
public:
    explicit RuleReader(std::string_view text) : m_text(text) {}

    bool done() const { return m_at == m_text.size(); }
    char peek() const { return done() ? '\0' : m_text[m_at]; }
    bool take(char c) {
        if (peek() != c) {
            return false;
        }
        ++m_at;
        return true;
    }

    // A zone name of at least kShortestName characters: letters, or anything between < and >.
    bool name() {
        const bool quoted = take('<');
        const std::size_t start = m_at;
        while (!done() &&
               (quoted ? peek() != '>' : std::isalpha(static_cast<unsigned char>(peek())))) {
            ++m_at;
        }
        const bool longEnough = m_at - start >= kShortestName;
        return quoted ? take('>') && longEnough : longEnough;
    }

    // A decimal number within [lowest, highest]; none for anything else, an overflow too.
    std::optional<int> number(int lowest, int highest) {
        int value = 0;
        auto [end, ec] =
            std::from_chars(m_text.data() + m_at, m_text.data() + m_text.size(), value);
        if (ec != std::errc() || value < lowest || value > highest) {
            return std::nullopt;
        }
        m_at = static_cast<std::size_t>(end - m_text.data());
        return value;
    }

    // [+-]hh[:mm[:ss]] as seconds, hours at most maxHours.
    std::optional<int> time(int maxHours) {
        int sign = 1;
        if (take('-')) {
            sign = -1;
        } else {
            take('+');
        }
        auto hours = number(0, maxHours);
        if (!hours) {
            return std::nullopt;
        }
        int seconds = *hours * kSecondsPerHour;
        for (int scale : {kSecondsPerMinute, 1}) {
            if (!take(':')) {
                break;
            }
            auto part = number(0, kLastMinuteOrSecond);
            if (!part) {
                return std::nullopt;
            }
            seconds += *part * scale;
        }
        return sign * seconds;
    }

    // Mm.w.d[/time]
    std::optional<ZoneTransition> transition() {
        if (!take('M')) {
            return std::nullopt;
        }
        ZoneTransition t;
        auto month = number(1, kMonths);
        if (!month || !take('.'))
            return std::nullopt;
        auto week = number(1, kLastWeek);
        if (!week || !take('.'))
            return std::nullopt;
        auto day = number(0, kLastDayOfWeek);
        if (!day)
            return std::nullopt;
        int seconds = kDefaultTransitionHour * kSecondsPerHour;
        if (take('/')) {
            auto at = time(kMaxTransitionHours);
            if (!at)
                return std::nullopt;
            seconds = *at;
        }
        t.month = *month;
        t.week = *week;
        t.dayOfWeek = *day;
        t.hour = seconds / kSecondsPerHour;
        t.minute = seconds % kSecondsPerHour / kSecondsPerMinute;
        t.second = seconds % kSecondsPerMinute;
        return t;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

std::string transitionText(const ZoneTransition& t) {
    return ",M" + std::to_string(t.month) + "." + std::to_string(t.week) + "." +
           std::to_string(t.dayOfWeek) + "/" + std::to_string(t.hour) + ":" +
           std::to_string(t.minute) + ":" + std::to_string(t.second);
}

// The last line of a TZif file of version 2 or later holds the POSIX rule for all times
// after its table.
std::optional<std::string> zoneFileFooter(const std::string& path) {
    auto bytes = readFileUpTo(path, kMaxZoneFileSize);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string content(bytes->begin(), bytes->end());
    if (content.size() < 2 || content.back() != '\n') {
        return std::nullopt;
    }
    std::size_t start = content.rfind('\n', content.size() - 2);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    return content.substr(start + 1, content.size() - start - 2);
}

}  // namespace

std::optional<ZoneRule> parsePosixZoneRule(std::string_view text) {
    RuleReader r(text);
    if (!r.name()) {
        return std::nullopt;
    }
    auto offset = r.time(kMaxOffsetHours);
    if (!offset) {
        return std::nullopt;
    }
    ZoneRule zone;
    zone.biasMinutes = *offset / 60;
    if (r.done()) {
        return zone;
    }
    if (!r.name()) {
        return std::nullopt;
    }
    zone.daylightBiasMinutes = kDefaultDaylightShiftMinutes;
    if (r.peek() != ',' && !r.done()) {
        auto daylightOffset = r.time(kMaxOffsetHours);
        if (!daylightOffset) {
            return std::nullopt;
        }
        zone.daylightBiasMinutes = *daylightOffset / 60 - zone.biasMinutes;
    }
    if (!r.take(',')) {
        return std::nullopt;  // a daylight name without its rule: the old US default is not kept
    }
    auto start = r.transition();
    if (!start || !r.take(',')) {
        return std::nullopt;
    }
    auto end = r.transition();
    if (!end || !r.done()) {
        return std::nullopt;
    }
    zone.daylightStart = *start;
    zone.standardStart = *end;
    return zone;
}

std::string deviceZoneRule(const ZoneRule& zone) {
    const int standardHours = zone.biasMinutes / 60;
    const int daylightHours = (zone.biasMinutes + zone.daylightBiasMinutes) / 60;
    return "XXX" + std::to_string(standardHours) + "YYY" + std::to_string(daylightHours) +
           transitionText(zone.daylightStart) + transitionText(zone.standardStart);
}

std::string systemPosixZoneRule() {
    const char* tz = std::getenv("TZ");
    std::string_view value = tz != nullptr ? tz : "";
    if (!value.empty() && value.front() == ':') {
        value.remove_prefix(1);
    }
    // An empty rule (TZ unset, "" or ":") names no zone: the system's own zone file applies.
    std::string zoneFile = "/etc/localtime";
    if (!value.empty()) {
        if (value.front() != '/' && parsePosixZoneRule(value)) {
            return std::string(value);
        }
        zoneFile =
            value.front() == '/' ? std::string(value) : "/usr/share/zoneinfo/" + std::string(value);
    }
    auto footer = zoneFileFooter(zoneFile);
    return footer && parsePosixZoneRule(*footer) ? *footer : "UTC0";
}

std::string systemDeviceZoneRule() {
    return deviceZoneRule(parsePosixZoneRule(systemPosixZoneRule()).value_or(ZoneRule{}));
}

}  // namespace palvex

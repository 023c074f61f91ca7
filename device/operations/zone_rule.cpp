#include "zone_rule.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace palvex {
namespace {

constexpr int kDefaultDaylightShiftMinutes = -60;
constexpr int kDefaultTransitionHour = 2;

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

    // A zone name: letters, or anything between < and >.
    bool name() {
        if (take('<')) {
            while (!done() && peek() != '>') {
                ++m_at;
            }
            return take('>');
        }
        std::size_t start = m_at;
        while (std::isalpha(static_cast<unsigned char>(peek()))) {
            ++m_at;
        }
        return m_at - start >= 3;
    }

    std::optional<int> number() {
        int value = 0;
        auto [end, ec] =
            std::from_chars(m_text.data() + m_at, m_text.data() + m_text.size(), value);
        if (ec != std::errc()) {
            return std::nullopt;
        }
        m_at = static_cast<std::size_t>(end - m_text.data());
        return value;
    }

    // [+-]hh[:mm[:ss]] as seconds.
    std::optional<int> time() {
        int sign = 1;
        if (take('-')) {
            sign = -1;
        } else {
            take('+');
        }
        auto hours = number();
        if (!hours) {
            return std::nullopt;
        }
        int seconds = *hours * 3600;
        for (int scale : {60, 1}) {
            if (!take(':')) {
                break;
            }
            auto part = number();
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
        auto month = number();
        if (!month || !take('.'))
            return std::nullopt;
        auto week = number();
        if (!week || !take('.'))
            return std::nullopt;
        auto day = number();
        if (!day)
            return std::nullopt;
        int seconds = kDefaultTransitionHour * 3600;
        if (take('/')) {
            auto at = time();
            if (!at)
                return std::nullopt;
            seconds = *at;
        }
        t.month = *month;
        t.week = *week;
        t.dayOfWeek = *day;
        t.hour = seconds / 3600;
        t.minute = seconds % 3600 / 60;
        t.second = seconds % 60;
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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
    auto offset = r.time();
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
        auto daylightOffset = r.time();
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
    std::string zoneFile = "/etc/localtime";
    if (tz != nullptr && *tz != '\0') {
        std::string_view value(tz);
        if (value.front() == ':') {
            value.remove_prefix(1);
        }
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

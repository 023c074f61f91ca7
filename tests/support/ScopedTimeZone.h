#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace palvex::test {

// Sets the TZ variable for the life of the object and puts back what was there
// before, also when a failed assertion ends the test early, so that no later
// test runs in a zone it did not ask for. The C library is told at each change.
class ScopedTimeZone {
public:
    ScopedTimeZone() {
        if (const char* tz = std::getenv("TZ")) {
            previous_ = tz;
        }
    }
    explicit ScopedTimeZone(const char* zone) : ScopedTimeZone() { Set(zone); }
    ~ScopedTimeZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Switches to another zone, for tables of zones.
    void Set(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

}  // namespace palvex::test

/*
 * Turns the text of an on/off choice into on, off or none: surrounding whitespace is trimmed, the
 * rest is lowercased and matched against the word pairs, and otherwise it is read as a whole
 * number.
 */
#include "on_off_choice.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace palvex {

std::optional<bool> choiceIsOn(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "yes" || lower == "on") {
        return true;
    }
    if (lower == "false" || lower == "no" || lower == "off") {
        return false;
    }
    long long number = 0;
    const char* end = lower.data() + lower.size();
    // from_chars must consume the whole text, so "1x" and "+1" give none while "-5" is on; the
    // last test turns away the empty text, which from_chars would reject anyway.
    if (auto [at, error] = std::from_chars(lower.data(), end, number);
        error == std::errc() && at == end && !lower.empty()) {
        return number != 0;
    }
    return std::nullopt;
}

}  // namespace palvex

/*
 * Parses numbers typed on the command line with std::from_chars, so the whole text must be one
 * number with no sign prefix "+", whitespace or trailing text. wholeNumber and decimalNumber add a
 * range check. uidNumber accepts decimal or 0x-prefixed hexadecimal. Every rejection throws
 * UsageError quoting `what` and the text.
 */
#include "numbers.h"

#include <charconv>
#include <sstream>

#include "CommandLine.h"

namespace palvexctl {
namespace {

// The value when `text` is one number of type T and nothing else.
template <class T, class... Base>
std::optional<T> parseWhole(std::string_view text, Base... base) {
    T value{};
    // `base` forwards the optional last argument of from_chars: a radix for integers or
    // chars_format for doubles. Empty text, a parse error (including result_out_of_range) and
    // leftover characters all give nullopt. For example, "12x" stops at 'x' and is rejected.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

template <class T>
std::string rangeText(T lowest, T highest) {
    std::ostringstream text;
    // Default stream formatting prints the double bounds 0.1 and 5.0 as "0.1 to 5".
    text << lowest << " to " << highest;
    return text.str();
}

}  // namespace

int64_t wholeNumber(std::string_view text, const std::string& what, int64_t lowest,
                    int64_t highest) {
    auto value = parseWhole<int64_t>(text, 10);
    if (!value || *value < lowest || *value > highest) {
        throw UsageError(what + " must be a whole number from " + rangeText(lowest, highest) +
                         ", not '" + std::string(text) + "'");
    }
    return *value;
}

double decimalNumber(std::string_view text, const std::string& what, double lowest,
                     double highest) {
    // chars_format::fixed stops at an exponent, so "1e3" leaves "e3" unread and is rejected.
    auto value = parseWhole<double>(text, std::chars_format::fixed);
    // The check is written as a negated conjunction so that a NaN, for which both comparisons are
    // false, is rejected.
    if (!value || !(*value >= lowest && *value <= highest)) {
        throw UsageError(what + " must be a number from " + rangeText(lowest, highest) + ", not '" +
                         std::string(text) + "'");
    }
    return *value;
}

uint64_t uidNumber(std::string_view text, const std::string& what) {
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    // "0x" alone leaves empty text and is rejected. A leading '-' is rejected because from_chars
    // takes no minus sign for unsigned types.
    auto value = hex ? parseWhole<uint64_t>(text.substr(2), 16) : parseWhole<uint64_t>(text, 10);
    if (!value) {
        throw UsageError(what + ": not a uid: " + std::string(text));
    }
    return *value;
}

}  // namespace palvexctl

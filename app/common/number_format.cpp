/*
 * Rounds and formats doubles on decimal digit strings rather than with binary arithmetic.
 * std::to_chars gives the shortest fixed text that reads back to the same double, and
 * roundedDigits cuts that text to the wanted digits, carrying by hand. RoundHalfAway parses the
 * result back into a double, and FormatFixed emits it as text. The file also maps each tissue
 * parameter to its display precision, reads numbers written with a comma or a point, and formats
 * dates with fixed day-month-year patterns.
 */
#include "number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace palvex {
namespace {

// The digits of |value| in shortest round-trip fixed notation, split at the point.
struct DecimalDigits {
    std::string whole;
    std::string fraction;
};

DecimalDigits shortestDigits(double magnitude) {
    // This buffer has room for the longest fixed text of any finite double: about 309 whole digits
    // for the largest value, or "0." plus 324 fraction digits for the smallest subnormal.
    char buffer[400];
    // With no precision argument, to_chars writes the shortest digits that read back to the same
    // value, so the double nearest 1.005 comes out as "1.005".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    const std::string text(buffer, result.ptr);
    const auto point = text.find('.');
    // A value with no fraction, such as 313, has no point in its text and gets empty fraction
    // digits.
    if (point == std::string::npos) {
        return {text, {}};
    }
    return {text.substr(0, point), text.substr(point + 1)};
}

// Adds one unit in the last place of a string of decimal digits; true on carry out.
bool incrementDigits(std::string& digits) {
    // The loop walks from the last digit: "099" becomes "100" and returns false, while "99"
    // becomes "00" and returns true. An empty string also returns true, which is how rounding to
    // zero decimals carries into the whole digits.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// The magnitude rounded to `decimals` digits, as whole and fraction digit strings.
DecimalDigits roundedDigits(double magnitude, int decimals) {
    DecimalDigits digits = shortestDigits(magnitude);
    const auto keep = static_cast<std::size_t>(decimals);
    // Short fractions are padded with zeros: 0.1 at two decimals becomes whole "0" and fraction
    // "10".
    if (digits.fraction.size() <= keep) {
        digits.fraction.append(keep - digits.fraction.size(), '0');
        return digits;
    }
    // Only the first dropped digit decides, and because the magnitude is positive this rounds half
    // away from zero. For 1.005 at two decimals, the fraction "005" has '5' at index 2, so "00"
    // becomes "01" and the result is 1.01.
    const bool roundUp = digits.fraction[keep] >= '5';
    digits.fraction.resize(keep);
    // The whole digits are incremented only when the fraction carried out. For 9.996 at two
    // decimals, "99" becomes "00" with a carry, "9" becomes "0" with a carry, and a leading '1'
    // gives "10.00".
    if (roundUp && incrementDigits(digits.fraction) && incrementDigits(digits.whole)) {
        digits.whole.insert(digits.whole.begin(), '1');
    }
    return digits;
}

bool allZero(const std::string& digits) {
    return digits.find_first_not_of('0') == std::string::npos;
}

}  // namespace

// NaN and infinities are returned unchanged. The sign is restored with signbit, so -0.004 at two
// decimals gives negative zero.
double RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) {
        return value;
    }
    const DecimalDigits digits = roundedDigits(std::fabs(value), decimals);
    std::string text = digits.whole;
    if (!digits.fraction.empty()) {
        text += '.' + digits.fraction;
    }
    double magnitude = 0;
    // from_chars reads the text the same way whatever the locale.
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return std::signbit(value) ? -magnitude : magnitude;
}

QString FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return {};
    }
    const DecimalDigits digits = roundedDigits(std::fabs(value), decimals);
    // No minus sign is written when every digit is zero, so -0.004 at two decimals is written as
    // "0.00".
    const bool negative =
        std::signbit(value) && !(allZero(digits.whole) && allZero(digits.fraction));
    std::string text = negative ? "-" + digits.whole : digits.whole;
    if (!digits.fraction.empty()) {
        text += '.' + digits.fraction;
    }
    return QString::fromStdString(text);
}

int DisplayDecimals(TissueParameter parameter) {
    switch (parameter) {
        case TissueParameter::Frequency:
        case TissueParameter::Relaxation:
            return 1;
        case TissueParameter::Decrement:
        case TissueParameter::Creep:
            return 2;
        case TissueParameter::Stiffness:
            return 0;
    }
    // Reached only for a value outside the listed enumerators.
    return 2;
}

QString FormatParameter(TissueParameter parameter, double value) {
    return FormatFixed(value, DisplayDecimals(parameter));
}

std::optional<double> ParseDecimal(const QString& text) {
    QString normalized = text.trimmed();
    // Once every comma is turned into a point, text with both separators fails: "1,234.5" becomes
    // "1.234.5", which is no number.
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normalized.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString FormatDateTime(const QDateTime& moment, DateStyle style) {
    // An invalid moment gives empty text for every style.
    if (!moment.isValid()) {
        return {};
    }
    switch (style) {
        case DateStyle::Date:
            return moment.toString(QStringLiteral("dd.MM.yyyy"));
        case DateStyle::DateShortYear:
            return moment.toString(QStringLiteral("dd.MM.yy"));
        case DateStyle::Minutes:
            return moment.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        case DateStyle::Seconds:
            return moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        case DateStyle::ShortYearSeconds:
            return moment.toString(QStringLiteral("dd.MM.yy hh:mm:ss"));
    }
    return {};
}

QString FormatDate(const QDate& day) {
    return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace palvex

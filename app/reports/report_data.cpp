/*
 * Formatting helpers behind the report data: report titles, number and angle text, tap-time and
 * seconds text, and the symmetry-difference and comparison-change values built from
 * ParameterSymmetryIndex.
 */
#include "report_data.h"

#include <QLocale>

#include "log_message.h"

namespace palvex {

QString ReportTitle(TReportType type) {
    switch (type) {
        case TReportType::Symmetry:
            return QStringLiteral("Symmetry Report");
        case TReportType::Multiscan:
            return QStringLiteral("Multiscan Analysis Report");
        case TReportType::Comparison:
            return QStringLiteral("Comparison Report");
    }
    // Reached only for a value outside the enumerators; it is logged and titled "Other".
    LogReport(QStringLiteral("repTypeToStr(): unknown report type encountered"));
    return QStringLiteral("Other");
}

QString TMyDecNum::Text() const {
    // Blank takes precedence over Available: a blank entry shows nothing, even when it holds a
    // value.
    if (Blank) {
        return {};
    }
    return Available ? FormatFixed(Value, Decimals) : QStringLiteral("--");
}

TMyValTriple TMyValTriple::OfParameters(const std::array<double, 5>& values, int angle) {
    TMyValTriple triple;
    for (std::size_t i = 0; i < Order.size(); ++i) {
        triple.Values[i] = TMyDecNum::Of(values[i], DisplayDecimals(Order[i]));
    }
    triple.Angle = angle;
    return triple;
}

QString AngleText(int code) {
    // The middle angle of each direction code's sector of the probe's circle.
    static constexpr std::array<int, 8> middle{180, 270, 0, 90, 225, 315, 45, 135};
    // Codes outside 0 to 7 give empty text; code 1, for example, gives "270°".
    if (code < 0 || code >= static_cast<int>(middle.size())) {
        return {};
    }
    return QString::number(middle[static_cast<std::size_t>(code)]) + QChar(0x00B0);
}

QString TapTimeText(double tapTime) {
    return FormatFixed(tapTime, 0) + QStringLiteral(" ms");
}

QString SecondsText(double milliseconds) {
    // Divides milliseconds by 1000 and prints the shortest form in the system locale, so 1500
    // becomes "1.5 s", with the locale's decimal mark.
    return QLocale::system().toString(milliseconds / 1000, 'g', QLocale::FloatingPointShortest) +
           QStringLiteral(" s");
}

TMyValTriple SymmetryDifference(const TMyValTriple& left, const TMyValTriple& right) {
    TMyValTriple difference;
    for (std::size_t i = 0; i < TMyValTriple::Order.size(); ++i) {
        // Each index is computed from left and right and kept to two decimals, whatever the
        // parameter's display precision.
        difference.Values[i] =
            TMyDecNum::Of(ParameterSymmetryIndex(TMyValTriple::Order[i], left.Values[i].Value,
                                                 right.Values[i].Value),
                          2);
    }
    return difference;
}

TMyDecNum ComparisonChange(TissueParameter parameter, double reference, double current) {
    const int decimals = DisplayDecimals(parameter);
    // Both values are rounded to the parameter's display decimals before the zero test. A
    // reference that rounds to 0 against a current value that does not gives a blank entry; when
    // both round to 0, the index is computed as usual.
    if (RoundHalfAway(reference, decimals) == 0 && RoundHalfAway(current, decimals) != 0) {
        return TMyDecNum{0, 1, false, true};
    }
    return TMyDecNum::Of(ParameterSymmetryIndex(parameter, current, reference), 1);
}

QString MultiplicityText(qint64 kordsus) {
    // A kordsus of 0 reads "3 taps" (Triplescan); any other value is printed as is, so 5 gives "5
    // taps" (Multiscan).
    return (kordsus != 0 ? QString::number(kordsus) : QStringLiteral("3")) +
           QStringLiteral(" taps");
}

QString ModeText(qint64 kordsus) {
    return kordsus != 0 ? QStringLiteral("Multiscan") : QStringLiteral("Triplescan");
}

}  // namespace palvex

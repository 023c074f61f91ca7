/*
 * Checks number and date formatting: half-away-from-zero rounding on the decimal text, the
 * precision each tissue parameter is shown with, decimal parsing with either separator, and the
 * date styles of the grids.
 */
#include "number_format.h"

#include <gtest/gtest.h>

namespace palvex {
namespace {

// rule labels a failure through SCOPED_TRACE; text is both the expected string and, parsed back,
// the expected rounded value.
struct RoundingCase {
    const char* rule;
    double value;
    int decimals;
    const char* text;
};

// Ties are decided on the decimal text a reader sees, not on the binary fraction:
// 1.005 and 2.675 are stored slightly below their halves and still round up.
const RoundingCase kRoundingCases[] = {
    {"a positive tie rounds up", 0.125, 2, "0.13"},
    {"a whole-number tie rounds up", 312.5, 0, "313"},
    {"a negative tie rounds away from zero", -0.125, 2, "-0.13"},
    {"a tie stored below its half still rounds up", 1.005, 2, "1.01"},
    {"another binary near-tie rounds up", 2.675, 2, "2.68"},
    {"below a tie rounds down", 0.1249, 2, "0.12"},
    {"a carry runs through every digit", 9.995, 2, "10.00"},
    {"a carry adds a whole digit", 99.5, 0, "100"},
    {"a small negative value shows no minus sign", -0.004, 2, "0.00"},
    {"short values are padded", 0.1, 2, "0.10"},
    {"zero decimals of a tiny value", 1e-7, 2, "0.00"},
    {"large values keep every whole digit", 123456789.25, 1, "123456789.3"},
};

TEST(NumberFormat, RoundsHalfAwayFromZeroOnTheDecimalValue) {
    for (const auto& row : kRoundingCases) {
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(FormatFixed(row.value, row.decimals), QString::fromLatin1(row.text));
        // EXPECT_DOUBLE_EQ treats -0.0 as 0.0, so the small negative row that shows "0.00" passes
        // here too.
        EXPECT_DOUBLE_EQ(RoundHalfAway(row.value, row.decimals), std::stod(row.text));
    }
}

TEST(NumberFormat, ShowsEachParameterWithItsPrecision) {
    // The pairs show the precisions: one decimal for frequency and relaxation, two for decrement
    // and creep, none for stiffness; 0.995 carries to "1.00".
    EXPECT_EQ(FormatParameter(TissueParameter::Frequency, 15.25), QStringLiteral("15.3"));
    EXPECT_EQ(FormatParameter(TissueParameter::Decrement, 1.125), QStringLiteral("1.13"));
    EXPECT_EQ(FormatParameter(TissueParameter::Stiffness, 312.5), QStringLiteral("313"));
    EXPECT_EQ(FormatParameter(TissueParameter::Creep, 0.995), QStringLiteral("1.00"));
    EXPECT_EQ(FormatParameter(TissueParameter::Relaxation, 20.05), QStringLiteral("20.1"));
}

TEST(NumberFormat, ParsesEitherDecimalSeparator) {
    // A comma or a dot separates decimals and surrounding spaces are ignored; empty text, letters
    // and "inf" give no value.
    EXPECT_EQ(ParseDecimal(QStringLiteral("0,8")), 0.8);
    EXPECT_EQ(ParseDecimal(QStringLiteral(" 0.8 ")), 0.8);
    EXPECT_EQ(ParseDecimal(QStringLiteral("25")), 25.0);
    EXPECT_EQ(ParseDecimal(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(ParseDecimal(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(ParseDecimal(QStringLiteral("inf")), std::nullopt);
}

TEST(NumberFormat, FormatsDatesInTheGridStyles) {
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 4));
    // Day, month and year in dotted order, the time padded to two digits per field; an invalid
    // QDateTime gives empty text.
    EXPECT_EQ(FormatDateTime(moment, DateStyle::Seconds), QStringLiteral("07.03.2026 09:05:04"));
    EXPECT_EQ(FormatDateTime(moment, DateStyle::Minutes), QStringLiteral("07.03.2026 09:05"));
    EXPECT_EQ(FormatDateTime(moment, DateStyle::ShortYearSeconds),
              QStringLiteral("07.03.26 09:05:04"));
    EXPECT_EQ(FormatDateTime(QDateTime(), DateStyle::Date), QString());
}

}  // namespace
}  // namespace palvex

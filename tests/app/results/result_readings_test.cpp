/*
 * Checks what a result row's x, y and z accelerations yield: a direction angle, the arrow glyph
 * DirectionGlyph picks for it, and the gravity length with or without calibration. It also checks
 * the comparison of a current value against a reference. ComparisonDifference returns an optional
 * percentage, and whether it is present, and how large it is, chooses the ComparisonColour.
 */
#include "result_readings.h"

#include <gtest/gtest.h>

namespace palvex {
namespace {

// Sets only the three accelerations and leaves every calibration field at its default.
ResultRow accelerations(double x, double y, double z) {
    ResultRow row;
    row.x = x;
    row.y = y;
    row.z = z;
    return row;
}

TEST(ResultReadings, AngleAndGlyphOfHandMadeVectors) {
    // Expected angles worked out by hand: |y| / length = 0.8 in every case.
    const struct {
        const char* name;
        double x, y, z;
        double degrees;
        QChar glyph;
    } cases[] = {
        {"straight down", 0, -5, 0, 0, QChar(0x2193)},
        {"x <= 0, y > 0", -3, 4, 0, 143.13, QChar(0x2196)},
        {"x > 0, y > 0", 3, 4, 0, 216.87, QChar(0x2197)},
        {"x > 0, y <= 0", 3, -4, 0, 323.13, QChar(0x2198)},
        {"only the zero vector has no direction", 0, 0, 0, 0, QChar(0x2193)},
        {"components summing to zero still point", 100, -100, 0, 315, QChar(0x2198)},
        {"averaged components", 1.5, -1.5, 0, 315, QChar(0x2198)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const double angle = RowAngle(accelerations(row.x, row.y, row.z));
        EXPECT_NEAR(angle, row.degrees, 0.005);
        EXPECT_EQ(DirectionGlyph(angle), QString(row.glyph));
    }
}

// Each sector owns its upper bound: 36 still gives the down arrow, 36.01 gives the next one, and
// 324.01 wraps back to down.
TEST(ResultReadings, GlyphSectorsIncludeTheirUpperBound) {
    const struct {
        double degrees;
        ushort glyph;
    } cases[] = {{36, 0x2193},  {36.01, 0x2199}, {72, 0x2199},  {108, 0x2190}, {144, 0x2196},
                 {216, 0x2191}, {252, 0x2197},   {288, 0x2192}, {324, 0x2198}, {324.01, 0x2193}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.degrees);
        EXPECT_EQ(DirectionGlyph(row.degrees), QString(QChar(row.glyph)));
    }
}

// Without calibration, (261, 522, 0) / 261 = (1, 2, 0), whose length is √5. The calibrated √(4 +
// 1) matches (261 − 61) / 100 = 2 and (522 − 22) / 500 = 1.
TEST(ResultReadings, GravityUsesTheCalibrationOr261) {
    ResultRow row = accelerations(261, 522, 0);
    EXPECT_DOUBLE_EQ(RowGravity(row), std::sqrt(5.0)) << "no calibration: 261 counts per g";
    row.gx0 = 61;
    row.gx1 = 100;
    row.g0 = 22;
    row.g1 = 500;
    row.gz0 = 0;
    row.gz1 = 0;
    EXPECT_DOUBLE_EQ(RowGravity(row), std::sqrt(4.0 + 1.0));
}

// The expectations fit a difference taken relative to the mean of both values and rounded to one
// decimal: 0.9 / 20.45 ≈ 4.40 and −2 / 19 ≈ −10.53. For −2 and 2 the mean is 0, so there is no
// difference.
TEST(ResultReadings, ComparisonPercentagesAndColours) {
    const struct {
        const char* name;
        double current, reference;
        std::optional<double> difference;
        QColor colour;
    } cases[] = {
        {"equal", 20, 20, 0.0, QColor(204, 255, 204)},
        {"just under 5 %", 20.9, 20, 4.4, QColor(204, 255, 204)},
        {"5 % is yellow", 20.5128, 19.5122, 5.0, QColor(255, 255, 204)},
        {"below the reference", 18, 20, -10.5, QColor(255, 186, 186)},
        {"9.9 % is yellow", 21.04, 19.06, 9.9, QColor(255, 255, 204)},
        {"reference 0 leaves the field empty and white", 1.2, 0, std::nullopt, QColor(Qt::white)},
        {"a mean of 0 gives no difference", -2, 2, std::nullopt, QColor(Qt::white)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<double> difference = ComparisonDifference(row.current, row.reference);
        EXPECT_EQ(difference, row.difference);
        EXPECT_EQ(ComparisonColour(difference), row.colour);
    }
}

}  // namespace
}  // namespace palvex

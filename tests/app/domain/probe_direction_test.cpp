#include <gtest/gtest.h>

#include "probe_direction.h"

namespace palvex {
namespace {

// Vectors on 3-4-5 triangles, whose angles are known without the code's
// formula: the smaller acute angle of the triangle is atan(3/4) = 36.869897646
// degrees, the larger atan(4/3) = 53.130102354 degrees. Each expected value
// is the quadrant's base (0, 90, 180, 270) plus the angle between the vector
// and the y axis, counted as the quadrant counts it.
TEST(ProbeDirection, AnglesAndCodesOfTheFourQuadrants) {
    const struct {
        const char* rule;
        int x, y, z;
        double degrees;
        int code;
    } cases[] = {
        {"straight down the y axis", 0, -5, 0, 0, 2},
        {"x <= 0, y <= 0: angle to the -y axis", -3, -4, 0, 36.869897646, 2},
        {"z counts in the length like x", 0, -3, 4, 53.130102354, 6},
        {"x <= 0, y > 0: 90 + angle to the -x axis", -3, 4, 0, 143.130102354, 7},
        {"x > 0, y > 0: 180 + angle to the +y axis", 3, 4, 0, 216.869897646, 0},
        {"x > 0, y <= 0: 270 + angle to the +x axis", 3, -4, 0, 323.130102354, 5},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        EXPECT_NEAR(ProbeAngle(row.x, row.y, row.z), row.degrees, 1e-6);
        EXPECT_EQ(ProbeDirectionCode(row.x, row.y, row.z), row.code);
    }
}

TEST(ProbeDirection, CodesAtTheSectorEdges) {
    const struct {
        double degrees;
        int code;
    } cases[] = {
        {0, 2},     {36, 2},    {36.5, 2},  {37, 6},    {72.5, 6}, {73, 3},    {108.5, 3},
        {109, 7},   {144.9, 7}, {145, 0},   {216.5, 0}, {217, 4},  {252.5, 4}, {253, 1},
        {288.5, 1}, {289, 5},   {324.5, 5}, {325, 2},   {360, 2},  {-1, 2},    {361, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.degrees);
        EXPECT_EQ(DirectionCodeOfAngle(row.degrees), row.code);
    }
}

TEST(ProbeDirection, AZeroVectorHasTheCodeOfZeroDegrees) {
    EXPECT_EQ(ProbeAngle(0, 0, 0), 0);
    EXPECT_EQ(ProbeDirectionCode(0, 0, 0), 2);
}

}  // namespace
}  // namespace palvex

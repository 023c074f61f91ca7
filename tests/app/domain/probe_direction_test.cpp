#include <gtest/gtest.h>

#include <cmath>

#include "probe_direction.h"

namespace palvex {
namespace {

TEST(ProbeDirection, AnglesOfTheFourQuadrants) {
    EXPECT_DOUBLE_EQ(ProbeAngle(0, -5, 0), 0);
    EXPECT_NEAR(ProbeAngle(-3, 4, 0), std::asin(0.8) * 180 / M_PI + 90, 1e-9);
    EXPECT_NEAR(ProbeAngle(3, 4, 0), std::acos(0.8) * 180 / M_PI + 180, 1e-9);
    EXPECT_NEAR(ProbeAngle(3, -4, 0), std::asin(0.8) * 180 / M_PI + 270, 1e-9);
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

TEST(ProbeDirection, CodesOfAccelerations) {
    EXPECT_EQ(ProbeDirectionCode(0, -5, 0), 2);
    EXPECT_EQ(ProbeDirectionCode(-3, 4, 0), 7);  // about 143.1 degrees
    EXPECT_EQ(ProbeDirectionCode(0, 0, 0), 2) << "a zero vector has the code of 0 degrees";
}

}  // namespace
}  // namespace palvex

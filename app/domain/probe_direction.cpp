/*
 * Turns an acceleration vector into an angle in degrees and that angle into a direction code.
 * ProbeAngle picks the quadrant from the signs of x and y. DirectionCodeOfAngle maps the angle
 * onto an ascending table of sectors, and ProbeDirectionCode chains the two.
 */
#include "probe_direction.h"

#include <array>
#include <cmath>
#include <numbers>

namespace palvex {

double ProbeAngle(int x, int y, int z) {
    return ProbeAngle(static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
}

double ProbeAngle(double dx, double dy, double dz) {
    const double length = std::sqrt(dx * dx + dz * dz + dy * dy);
    if (length == 0) {
        return 0;
    }
    const double d = std::abs(dy) / length;
    const double toDegrees = 180 / std::numbers::pi;
    // The quadrant follows from the signs of x and y. Example: x -1, y 0, z 0 gives d 0 and
    // acos(0), 90 degrees; x 0, y -1 gives d 1 and 0 degrees; x 1, y 0 gives asin(0) + 270, 270
    // degrees.
    if (dx <= 0) {
        return dy <= 0 ? std::acos(d) * toDegrees : std::asin(d) * toDegrees + 90;
    }
    return dy > 0 ? std::acos(d) * toDegrees + 180 : std::asin(d) * toDegrees + 270;
}

std::uint8_t DirectionCodeOfAngle(double degrees) {
    // Lower bounds of the sectors [bound, next bound) and their codes.
    struct Sector {
        double from;
        std::uint8_t code;
    };
    static constexpr std::array<Sector, 9> sectors{
        {{0, 2}, {37, 6}, {73, 3}, {109, 7}, {145, 0}, {217, 4}, {253, 1}, {289, 5}, {325, 2}}};
    // Negative angles, angles above 360 and NaN all fail this test and get code 2.
    if (!(degrees >= 0 && degrees <= 360)) {
        return 2;
    }
    std::uint8_t code = 2;
    // The bounds ascend, so the last bound not above the angle wins. For example, 36.5 keeps code
    // 2, 145 gives 0, and 360 falls in the last sector, giving 2.
    for (const Sector& sector : sectors) {
        if (degrees >= sector.from) {
            code = sector.code;
        }
    }
    return code;
}

std::uint8_t ProbeDirectionCode(int x, int y, int z) {
    return DirectionCodeOfAngle(ProbeAngle(x, y, z));
}

}  // namespace palvex

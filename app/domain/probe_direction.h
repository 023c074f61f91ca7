#pragma once

#include <cstdint>

namespace palvex {

// The probe's direction in degrees (0 to 360) from its acceleration components.
double ProbeAngle(int x, int y, int z);
// The same for averaged components; only the zero vector has no direction (0).
double ProbeAngle(double x, double y, double z);
// The direction code 0..7 of the probe (the report field calcAngle). Sectors are
// half-open, so an angle between two integer bounds (36.5) falls into the sector
// it lies in; a zero vector has no direction and gets the code of 0 degrees.
std::uint8_t ProbeDirectionCode(int x, int y, int z);
std::uint8_t DirectionCodeOfAngle(double degrees);

}  // namespace palvex

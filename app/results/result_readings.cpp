#include "result_readings.h"

#include <cmath>

#include "number_format.h"
#include "probe_direction.h"

namespace palvex {

QString DirectionGlyph(double degrees) {
    // Arrows in the order of the symbol font's codes 0xDF..0xE6.
    static const QChar left(0x2190), up(0x2191), right(0x2192), down(0x2193);
    static const QChar upLeft(0x2196), upRight(0x2197), downRight(0x2198), downLeft(0x2199);
    QChar glyph = down;
    if (degrees > 36 && degrees <= 72) {
        glyph = downLeft;
    } else if (degrees > 72 && degrees <= 108) {
        glyph = left;
    } else if (degrees > 108 && degrees <= 144) {
        glyph = upLeft;
    } else if (degrees > 144 && degrees <= 216) {
        glyph = up;
    } else if (degrees > 216 && degrees <= 252) {
        glyph = upRight;
    } else if (degrees > 252 && degrees <= 288) {
        glyph = right;
    } else if (degrees > 288 && degrees <= 324) {
        glyph = downRight;
    }
    return QString(glyph);
}

double RowAngle(const ResultRow& row) {
    return ProbeAngle(row.x, row.y, row.z);
}

double RowGravity(const ResultRow& row) {
    auto component = [](double value, double zero, double scale) {
        return (value - zero) / (scale == 0 ? 261 : scale);
    };
    const double gx = component(row.x, row.gx0, row.gx1);
    const double gy = component(row.y, row.g0, row.g1);
    const double gz = component(row.z, row.gz0, row.gz1);
    return std::sqrt(gx * gx + gy * gy + gz * gz);
}

QString ProfileGroup(const ResultRow& row) {
    return row.objectName + QStringLiteral(" [") + row.postureWord + QStringLiteral(", ") +
           row.positionWord + QLatin1Char(']');
}

std::optional<double> ComparisonDifference(double current, double reference) {
    const double mean = (current + reference) / 2;
    if (reference == 0 || mean == 0) {
        return std::nullopt;
    }
    return RoundHalfAway((current - reference) / mean * 100, 1);
}

QColor ComparisonColour(std::optional<double> difference) {
    if (!difference) {
        return QColor(Qt::white);
    }
    const double size = std::abs(*difference);
    if (size < 5) {
        return QColor(204, 255, 204);
    }
    if (size < 10) {
        return QColor(255, 255, 204);
    }
    return QColor(255, 186, 186);
}

}  // namespace palvex

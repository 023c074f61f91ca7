#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <optional>

// Persistence of the base window's bounds (as settings) and of its grids'
// column layouts (as files), kept free of widget types.
namespace palvex {

// The bounds stored under "uitweaks." + window + Left/Top/Height/Width, when present.
std::optional<QRect> ReadWindowGeometry(const QString& windowName);
void WriteWindowGeometry(const QString& windowName, const QRect& bounds);

// Layout files live in a writable folder of the program's data, named window + grid + ".ini".
QString GridLayoutFilePath(const QString& windowName, const QString& gridName);
std::optional<QByteArray> LoadGridLayout(const QString& windowName, const QString& gridName);
bool SaveGridLayout(const QString& windowName, const QString& gridName, const QByteArray& state);

}  // namespace palvex

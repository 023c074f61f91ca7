/*
 * Stores a window's bounds as four settings and each grid's column layout as a file in the
 * program's writable data folder. Geometry goes through the settings layer, keyed by the uitweaks
 * prefix, the window name and the part. Layouts are raw bytes, read and written whole. Both load
 * and save build their path through GridLayoutFilePath, so they always name the same file.
 */
#include "window_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

QString geometryKey(const QString& windowName, const char* part) {
    return QLatin1String(keys::uitweaks::Prefix) + windowName + QLatin1String(part);
}

}  // namespace

std::optional<QRect> ReadWindowGeometry(const QString& windowName) {
    // Only the Left key is checked for presence. The other three are then read as they are, and a
    // missing or non-numeric one becomes 0 through toInt.
    if (!SettingExists(geometryKey(windowName, "Left"))) {
        return std::nullopt;
    }
    auto read = [&](const char* part) {
        return ReadSetting(geometryKey(windowName, part)).toInt();
    };
    return QRect(read("Left"), read("Top"), read("Width"), read("Height"));
}

void WriteWindowGeometry(const QString& windowName, const QRect& bounds) {
    WriteSetting(geometryKey(windowName, "Left"), QString::number(bounds.left()));
    WriteSetting(geometryKey(windowName, "Top"), QString::number(bounds.top()));
    WriteSetting(geometryKey(windowName, "Height"), QString::number(bounds.height()));
    WriteSetting(geometryKey(windowName, "Width"), QString::number(bounds.width()));
}

// The program's own folder is not writable once installed, so layouts live with its data.
QString GridLayoutFilePath(const QString& windowName, const QString& gridName) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(windowName + gridName + QStringLiteral(".ini"));
}

std::optional<QByteArray> LoadGridLayout(const QString& windowName, const QString& gridName) {
    QFile file(GridLayoutFilePath(windowName, gridName));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

bool SaveGridLayout(const QString& windowName, const QString& gridName, const QByteArray& state) {
    const QString path = GridLayoutFilePath(windowName, gridName);
    // The data folder may not exist on a first run, so it is created before the file is opened.
    // Truncate drops any longer earlier layout, and a short write counts as failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(state) == state.size();
}

}  // namespace palvex

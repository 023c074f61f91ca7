/*
 * Reads the SQL scripts built into the program's Qt resources, one function per script, each
 * reading a fixed resource path whole and decoding it as UTF-8.
 */
#include "storage_scripts.h"

#include <QFile>

namespace palvex {
namespace {

QString resourceText(const QString& name) {
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QString connectionSettingsSql() {
    return resourceText(QStringLiteral(":/sql/connection.sql"));
}

QString templateScript() {
    return resourceText(QStringLiteral(":/sql/template.sql"));
}

QString upgradeScript() {
    return resourceText(QStringLiteral(":/sql/upgrade.sql"));
}

}  // namespace palvex

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include "RecordingSink.h"

namespace palvex::test {

// A database at the template's version, as made by the first program release
// carrying this engine.
void makeTemplateDatabase(const QString& path);
// A database at the program's version with the rows of data/small_fixture.sql.
void makeSmallFixtureDatabase(const QString& path);
// Runs statements on the file through a connection of its own.
void execSql(const QString& path, const QString& sql);
// Every row of a query, each as its column texts (NULL as "NULL").
std::vector<QStringList> queryRows(const QString& path, const QString& sql);
// Tables, columns with type, nullability, default and key, named foreign keys and indexes.
QStringList describeSchema(const QString& path);
// Every row of every table, in a stable order.
QStringList dumpContent(const QString& path);
QByteArray fileBytes(const QString& path);

}  // namespace palvex::test

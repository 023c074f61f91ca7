/*
 * Builds the report fixture database and publishes it to ReportDatabase tests. The database is
 * created by CreateNewDatabase and filled from the SQL file named by PALVEX_REPORT_FIXTURE. SetUp
 * then opens it and sets PalvexDBConn to it.
 */
#include "report_fixture.h"

#include <QFile>

#include "database_creation.h"
#include "storage_fixture.h"

namespace palvex::test {

void makeReportFixtureDatabase(const QString& path) {
    QString error;
    ASSERT_TRUE(CreateNewDatabase(path, &error)) << error.toStdString();
    QFile fixture(QStringLiteral(PALVEX_REPORT_FIXTURE));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    execSql(path, QString::fromUtf8(fixture.readAll()));
}

void ReportDatabase::SetUp() {
    makeReportFixtureDatabase(path_);
    ASSERT_TRUE(database_.OpenFile(path_));
    PalvexDBConn = &database_;
}

}  // namespace palvex::test

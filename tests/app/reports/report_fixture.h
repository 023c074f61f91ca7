#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TMyBase.h"

namespace palvex::test {

// A database with the rows of data/report_fixture.sql, opened as PalvexDBConn.
class ReportDatabase : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { PalvexDBConn = nullptr; }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("reports.sdf"));
    TMyBase database_;
};

// Writes the fixture database to the path.
void makeReportFixtureDatabase(const QString& path);

}  // namespace palvex::test

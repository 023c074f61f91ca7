/*
 * Test fixture that builds a fresh database file in a temporary folder and runs the results
 * fixture SQL into it. It then opens the file and publishes it through the global PalvexDBConn,
 * which TearDown clears again.
 */
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TMyBase.h"
#include "database_creation.h"
#include "storage_fixture.h"

namespace palvex::test {

// A new database with the results fixture, opened as PalvexDBConn for each test.
class ResultsDatabase : public testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(CreateNewDatabase(path_, &error)) << error.toStdString();
        QFile fixture(QStringLiteral(PALVEX_RESULTS_FIXTURE));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        // The fixture rows go in through a separate connection before TMyBase opens the file, so
        // the opened database already holds them.
        execSql(path_, QString::fromUtf8(fixture.readAll()));
        ASSERT_TRUE(database_.OpenFile(path_));
        PalvexDBConn = &database_;
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    QTemporaryDir folder_;
    // Members initialise in declaration order, so folder_ must stay above path_ for filePath to
    // name a path inside the created folder.
    QString path_ = folder_.filePath(QStringLiteral("results.sdf"));
    TMyBase database_;
};

}  // namespace palvex::test

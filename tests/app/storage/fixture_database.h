/*
 * Test base that builds the small fixture database in a temporary folder before each test and
 * clears PalvexDBConn afterwards; value() reads the first cell of a query by file path.
 */
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TMyBase.h"
#include "storage_fixture.h"

namespace palvex::test {

// The small fixture database, opened as PalvexDBConn for each test.
class FixtureDatabase : public testing::Test {
protected:
    void SetUp() override {
        makeSmallFixtureDatabase(path_);
        ASSERT_TRUE(database_.OpenFile(path_));
        PalvexDBConn = &database_;
    }
    void TearDown() override { PalvexDBConn = nullptr; }
    QString value(const QString& sql) const { return queryRows(path_, sql).at(0).at(0); }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("fixture.sdf"));
    TMyBase database_;
};

}  // namespace palvex::test

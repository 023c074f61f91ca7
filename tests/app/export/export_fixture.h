#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "TMyBase.h"

namespace palvex::test {

// A new database with data/export_fixture.sql, in a folder of its own, with
// the program's connection open on it.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString filePath(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    QString databasePath_;
    std::unique_ptr<TMyBase> connection_;
};

// Runs a Python script with arguments; its standard output, or a failed
// expectation with its standard error.
QString runPython(const QString& script, const QStringList& arguments = {});

// The lines of a text file, without their line ends.
QStringList fileLines(const QString& path);

}  // namespace palvex::test

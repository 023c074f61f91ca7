/*
 * Sets up a fresh database for each export test in its own temporary folder: SetUp creates it,
 * loads the fixture SQL into it and only then opens the program's connection, and TearDown drops
 * that connection. runPython and fileLines let tests read back what an export wrote.
 */
#include "export_fixture.h"

#include <QFile>
#include <QProcess>

#include "database_creation.h"
#include "storage_fixture.h"

namespace palvex::test {

void ExportFixture::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    databasePath_ = folder_.filePath(QStringLiteral("export.sdf"));
    QString error;
    // The assertion message carries the text CreateNewDatabase wrote into error.
    ASSERT_TRUE(CreateNewDatabase(databasePath_, &error)) << error.toStdString();
    QFile fixture(QStringLiteral(PALVEX_EXPORT_FIXTURE));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture rows go in through execSql before connection_ is opened, so the program's
    // connection starts on a database that already holds them.
    execSql(databasePath_, QString::fromUtf8(fixture.readAll()));
    connection_ = std::make_unique<TMyBase>();
    ASSERT_TRUE(connection_->OpenFile(databasePath_));
}

void ExportFixture::TearDown() {
    connection_.reset();
}

QString runPython(const QString& script, const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral(PALVEX_PYTHON),
                 QStringList{QStringLiteral("-c"), script} + arguments);
    // Waits at most 60 seconds. A timeout fails the expectation just as a nonzero exit code does,
    // but whatever output arrived is still returned.
    const bool finished = python.waitForFinished(60000);
    EXPECT_TRUE(finished && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file gives an empty list, the same result an empty file gives after the
        // trailing element is dropped.
        return {};
    }
    // Splits on CRLF only. A final CRLF leaves an empty last element, which the next step removes,
    // so "a\r\nb\r\n" gives two lines.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

}  // namespace palvex::test

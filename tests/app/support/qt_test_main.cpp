// Test entry point for the program's libraries: a Qt application object (QtSql
// loads its driver through it), and settings and logs kept in a temporary folder
// so that no test reads or writes the user's own.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "log_message.h"
#include "settings.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    palvex::useSettingsFile(folder.filePath(QStringLiteral("settings.ini")));
    palvex::setLogFolder(folder.filePath(QStringLiteral("logs")));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

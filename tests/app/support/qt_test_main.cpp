// Test entry point for the program's libraries: a Qt application object (QtSql
// loads its driver through it; window tests get the program's own application
// object), and settings, logs and the user's data folder kept in a temporary
// folder so that no test reads or writes the user's own. Every test starts on
// a settings file of its own, so no test sees what another one stored.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "log_message.h"
#include "settings.h"

#ifdef PALVEX_TEST_WIDGETS
#include "PalvexApplication.h"
using TestApplication = PalvexApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

class FreshSettingsPerTest : public testing::EmptyTestEventListener {
public:
    explicit FreshSettingsPerTest(const QString& folder) : folder_(folder) {}

    void OnTestStart(const testing::TestInfo& test) override {
        const QString file = QDir(folder_).filePath(
            QStringLiteral("%1.%2.ini")
                .arg(QString::fromUtf8(test.test_suite_name()), QString::fromUtf8(test.name()))
                .replace(QLatin1Char('/'), QLatin1Char('_')));
        QFile::remove(file);
        palvex::useSettingsFile(file);
    }

private:
    QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
    // Windows are never shown on a screen, also when the tests are only listed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TestApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
    palvex::useSettingsFile(folder.filePath(QStringLiteral("settings.ini")));
    palvex::setLogFolder(folder.filePath(QStringLiteral("logs")));
    testing::InitGoogleTest(&argc, argv);
    const QString settingsFolder = folder.filePath(QStringLiteral("settings"));
    QDir().mkpath(settingsFolder);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsPerTest(settingsFolder));
    return RUN_ALL_TESTS();
}

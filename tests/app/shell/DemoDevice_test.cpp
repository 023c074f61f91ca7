// The demo mode end to end: the emulator started as the program starts it,
// reached through the adapter over the real library.
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DemoDevice.h"
#include "DeviceConnection.h"
#include "PalvexDeviceLibrary.h"
#include "database_creation.h"
#include "settings.h"

namespace palvex {
namespace {

constexpr int searchBudgetMs = 30000;

TEST(DemoDevice, AnswersTheConnectStepsThroughTheLibrary) {
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("demo.sdf"));
    QString error;
    ASSERT_TRUE(CreateNewDatabase(database, &error)) << error.toStdString();
    WriteSetting(QStringLiteral("storage.SQLCompactFile"), database);

    DemoDevice demo;
    const QString port = demo.Start(&error);
    ASSERT_FALSE(port.isEmpty()) << error.toStdString();

    PalvexDeviceLibrary library;
    DeviceConnection device(library);
    QSignalSpy searched(&device, &DeviceConnection::searchFinished);
    device.StartSearch({QStringLiteral("/dev/no-such-port"), port});
    ASSERT_TRUE(searched.wait(searchBudgetMs));
    EXPECT_EQ(searched.at(0).at(0).toString(), port);
    EXPECT_FALSE(device.Serial().isEmpty());
    EXPECT_TRUE(library.SetTime(device.Handle()));
    device.Release();
    EXPECT_EQ(device.Handle(), 0u);
}

}  // namespace
}  // namespace palvex

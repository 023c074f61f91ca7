// The demo mode end to end: the emulator started as the program starts it,
// reached through the adapter over the real library.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DemoDevice.h"
#include "DeviceConnection.h"
#include "PalvexDeviceLibrary.h"
#include "database_creation.h"
#include "settings.h"

namespace palvex {
namespace {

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
    EXPECT_EQ(device.Search({QStringLiteral("/dev/no-such-port"), port}), port);
    EXPECT_FALSE(device.Serial().isEmpty());
    EXPECT_TRUE(library.SetTime(device.Handle()));
    device.Release();
    EXPECT_EQ(device.Handle(), 0u);
}

}  // namespace
}  // namespace palvex

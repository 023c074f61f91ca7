// The device object: the connect steps, the port search and the silent obtain.
#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "settings.h"

namespace palvex {
namespace {

using Port = test::FakeDeviceLibrary::Port;

TEST(DeviceConnection, ConnectReadsTheSerialSetsTheClockAndTheAddPersonsFlag) {
    WriteSetting(QStringLiteral("ComPort.Port"), QStringLiteral("ttyACM3"));
    WriteSetting(QStringLiteral("protocol.EnableAddPerson"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("storage.SQLCompactFile"), QStringLiteral("/data/lab.sdf"));
    test::FakeDeviceLibrary library;
    library.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 1});
    DeviceConnection device(library);
    ASSERT_TRUE(device.Connect());
    EXPECT_EQ(library.Calls(), (QStringList{"NewDevice ttyACM3", "GetDeviceSerial", "SetTime",
                                            "SetProtocolAddUser 1"}));
    EXPECT_EQ(library.LastDatabasePath(), QStringLiteral("/data/lab.sdf"));
    EXPECT_EQ(device.Serial(), QStringLiteral("SN1"));
    EXPECT_TRUE(device.Connect()) << "a held device object is used as it is";
    EXPECT_EQ(library.Attempts(QStringLiteral("ttyACM3")), 1);
    WriteSetting(QStringLiteral("protocol.EnableAddPerson"), QStringLiteral("0"));
}

TEST(DeviceConnection, ObtainSilentlyMakesTheObjectWithoutTheConnectSteps) {
    WriteSetting(QStringLiteral("ComPort.Port"), QStringLiteral("ttyACM3"));
    test::FakeDeviceLibrary library;
    library.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 1});
    DeviceConnection device(library);
    EXPECT_NE(device.ObtainSilently(), 0u);
    EXPECT_EQ(library.Calls(), QStringList{"NewDevice ttyACM3"});
    device.Release();
    EXPECT_EQ(library.LiveHandles(), 0);
}

TEST(DeviceConnection, SearchKeepsTheFirstPortWhoseDeviceAnswers) {
    const struct {
        const char* rule;
        QStringList ports;
        QString found;
        QString serial;
    } cases[] = {
        {"the first answering port wins", {"ttyACM0", "ttyACM1"}, "ttyACM0", "A"},
        {"a foreign adapter that opens but never answers is skipped",
         {"ttyUSB9", "ttyACM1"},
         "ttyACM1",
         "B"},
        {"a port that does not open is skipped", {"ttyS7", "ttyACM1"}, "ttyACM1", "B"},
        {"no answering port reports none", {"ttyUSB9", "ttyS7"}, "", ""},
        {"no port at all reports none", {}, "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        test::FakeDeviceLibrary library;
        library.SetPort(QStringLiteral("ttyACM0"), {true, QStringLiteral("A"), 1});
        library.SetPort(QStringLiteral("ttyACM1"), {true, QStringLiteral("B"), 1});
        library.SetPort(QStringLiteral("ttyUSB9"), {true, QString(), 1});
        library.SetPort(QStringLiteral("ttyS7"), {false, QString(), 1});
        DeviceConnection device(library);
        EXPECT_EQ(device.Search(row.ports), row.found);
        EXPECT_EQ(device.Serial(), row.serial);
        EXPECT_EQ(library.LiveHandles(), row.found.isEmpty() ? 0 : 1);
        EXPECT_EQ(device.Handle() != 0, !row.found.isEmpty());
    }
}

TEST(DeviceConnection, ReleaseKeepsTheSerialNumber) {
    WriteSetting(QStringLiteral("ComPort.Port"), QStringLiteral("ttyACM3"));
    test::FakeDeviceLibrary library;
    library.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 1});
    DeviceConnection device(library);
    ASSERT_TRUE(device.Connect());
    device.Release();
    EXPECT_EQ(device.Handle(), 0u);
    EXPECT_EQ(device.Serial(), QStringLiteral("SN1"));
}

}  // namespace
}  // namespace palvex

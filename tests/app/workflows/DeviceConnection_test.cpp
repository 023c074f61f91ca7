// The device object: the connect steps, the port search on its worker and the
// silent obtain.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "PortSearch.h"
#include "settings.h"

namespace palvex {
namespace {

using Port = test::FakeDeviceLibrary::Port;

// Upper bound for each wait; the search runs on a worker, and the spy's wait spins an event loop
// so the queued searchFinished signal can arrive.
constexpr int searchBudgetMs = 10000;

// Runs a search on the worker and returns the port it reports.
QString search(DeviceConnection& device, const QStringList& ports) {
    // The spy is made before StartSearch so a signal sent at once is not missed.
    QSignalSpy finished(&device, &DeviceConnection::searchFinished);
    device.StartSearch(ports);
    if (!finished.wait(searchBudgetMs)) {
        ADD_FAILURE() << "the search did not end";
        // A value that matches no expected port name, so the caller's comparison fails as well.
        return QStringLiteral("(no end)");
    }
    // The first argument of the first emission is the port found; an empty string means none.
    return finished.at(0).at(0).toString();
}

TEST(DeviceConnection, TheConnectStepsStopWhenNoSerialNumberComesBack) {
    // The add-persons setting is read during ConnectDevice and shows up as "SetProtocolAddUser 1";
    // it is set back to 0 at the end so later tests don't see it.
    WriteSetting(QStringLiteral("protocol.EnableAddPerson"), QStringLiteral("1"));
    const struct {
        const char* rule;
        Port port;
        QStringList calls;
    } cases[] = {
        {"an answering device gets its clock and the add-persons flag",
         {true, QStringLiteral("SN1"), 1},
         {"NewDevice ttyACM3", "GetDeviceSerial", "SetTime", "SetProtocolAddUser 1"}},
        {"a device without a serial number gets no further requests",
         {true, QString(), 1},
         {"NewDevice ttyACM3", "GetDeviceSerial"}},
        {"a port that does not open is left at once", {false, QString(), 1}, {"NewDevice ttyACM3"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // A fresh library per row, so Calls() holds only this row's calls.
        test::FakeDeviceLibrary library;
        library.SetPort(QStringLiteral("ttyACM3"), row.port);
        QString serial;
        const DeviceHandle handle = ConnectDevice(library, QStringLiteral("ttyACM3"),
                                                  QStringLiteral("/data/lab.sdf"), &serial);
        EXPECT_EQ(library.Calls(), row.calls);
        // A port that opens yields a nonzero handle even when no serial comes back; only the
        // requests after GetDeviceSerial stop.
        EXPECT_EQ(handle != 0, row.port.opens);
        EXPECT_EQ(serial, row.port.serial);
        if (handle != 0) {
            // The database path handed to ConnectDevice is checked in the library only where a
            // device object exists.
            EXPECT_EQ(library.LastDatabasePath(), QStringLiteral("/data/lab.sdf"));
        }
    }
    WriteSetting(QStringLiteral("protocol.EnableAddPerson"), QStringLiteral("0"));
}

TEST(DeviceConnection, ObtainSilentlyMakesTheObjectWithoutTheConnectSteps) {
    // ObtainSilently takes the port from the ComPort.Port setting; the only expected call is
    // NewDevice, with no serial or clock request.
    WriteSetting(QStringLiteral("ComPort.Port"), QStringLiteral("ttyACM3"));
    test::FakeDeviceLibrary library;
    library.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 1});
    DeviceConnection device(library);
    EXPECT_NE(device.ObtainSilently(), 0u);
    EXPECT_EQ(library.Calls(), QStringList{"NewDevice ttyACM3"});
    // Release must free the handle in the library, leaving no live handles.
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
    // Every row sets up the same four ports: two that answer with serials A and B, one that opens
    // without a serial, one that never opens. Only the list handed to the search changes.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        test::FakeDeviceLibrary library;
        library.SetPort(QStringLiteral("ttyACM0"), {true, QStringLiteral("A"), 1});
        library.SetPort(QStringLiteral("ttyACM1"), {true, QStringLiteral("B"), 1});
        library.SetPort(QStringLiteral("ttyUSB9"), {true, QString(), 1});
        library.SetPort(QStringLiteral("ttyS7"), {false, QString(), 1});
        DeviceConnection device(library);
        EXPECT_EQ(search(device, row.ports), row.found);
        EXPECT_EQ(device.Serial(), row.serial);
        // Ports tried and not kept must be released, so only the winning port's handle is still
        // live.
        EXPECT_EQ(library.LiveHandles(), row.found.isEmpty() ? 0 : 1);
        EXPECT_EQ(device.Handle() != 0, !row.found.isEmpty());
    }
}

// Release drops the handle but keeps the serial number read during the search.
TEST(DeviceConnection, ReleaseKeepsTheSerialNumber) {
    test::FakeDeviceLibrary library;
    library.SetPort(QStringLiteral("ttyACM3"), {true, QStringLiteral("SN1"), 1});
    DeviceConnection device(library);
    ASSERT_EQ(search(device, {QStringLiteral("ttyACM3")}), QStringLiteral("ttyACM3"));
    device.Release();
    EXPECT_EQ(device.Handle(), 0u);
    EXPECT_EQ(device.Serial(), QStringLiteral("SN1"));
}

// A database change or a close while the search waits on a device: what the
// search finds then belongs to the old database and is released, and the
// ports after the one in progress are not tried any more.
TEST(DeviceConnection, AReleaseDuringTheSearchKeepsNothingAndTriesNoMorePorts) {
    const struct {
        const char* rule;
        QString heldSerial;
    } cases[] = {
        {"the held port answers: its device object is released", QStringLiteral("SN1")},
        {"the held port stays silent: the next port is not tried", QString()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        test::FakeDeviceLibrary library;
        library.SetPort(QStringLiteral("ttyACM3"), {true, row.heldSerial, 1});
        library.SetPort(QStringLiteral("ttyACM4"), {true, QStringLiteral("SN2"), 1});
        DeviceConnection device(library);
        QSignalSpy finished(&device, &DeviceConnection::searchFinished);
        // HoldAnswers stalls the worker inside its device request, and WaitUntilHeld returns once
        // it is stalled there, so the Release below lands in the middle of the first port.
        library.HoldAnswers();
        device.StartSearch({QStringLiteral("ttyACM3"), QStringLiteral("ttyACM4")});
        ASSERT_TRUE(library.WaitUntilHeld());
        EXPECT_TRUE(device.Searching());
        device.Release();
        // The held answer is let go only after Release, so whatever the held port returns arrives
        // after the release.
        library.ReleaseAnswers();
        ASSERT_TRUE(finished.wait(searchBudgetMs));
        EXPECT_EQ(finished.at(0).at(0).toString(), QString());
        EXPECT_EQ(device.Handle(), 0u);
        EXPECT_EQ(library.LiveHandles(), 0);
        // After the release ttyACM4 must not even be attempted.
        EXPECT_EQ(library.Attempts(QStringLiteral("ttyACM4")), 0);
        // A new search after the stopped one must find the port normally, with no stop carried
        // over.
        EXPECT_EQ(search(device, {QStringLiteral("ttyACM4")}), QStringLiteral("ttyACM4"))
            << "the next search starts afresh";
    }
}

}  // namespace
}  // namespace palvex

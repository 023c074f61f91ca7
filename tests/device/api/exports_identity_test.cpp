// The identity and state exports end to end, against palvex-emulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>

#include "ConnectedDevice.h"
#include "palvex/device.h"

namespace palvex::test {
namespace {

using nlohmann::json;

// Builds the emulator fixture from the given system info, a window of 3 and a protocol whose
// operator name holds non-ASCII letters, so the text exports are also checked for character
// conversion.
json fixtureWith(const json& systemInfo) {
    return {{"systemInfo", systemInfo},
            {"window", 3},
            {"protocol", {{"uid", "42"}, {"name", "Knee"}, {"operator", "T\u00f5nu M\u00e4gi"}}}};
}

// The system info the tests share: with both a hardware version and a Bluetooth address it makes
// the Bluetooth query give 1, and a "version" other than 1 makes it give -4.
const json kDevice = {{"version", 1},
                      {"sernum", "PLV-123456"},
                      {"swvers", "2.7.0"},
                      {"hwvers", "4"},
                      {"btmac", "00:1A:7D:DA:71:13"}};

// Takes the base by value, so the merge patch changes a copy; in a JSON merge patch a null removes
// the key, which is how the "no address" and "no hardware version" rows drop a field instead of
// emptying it.
json with(json base, const json& change) {
    base.merge_patch(change);
    return base;
}

// A port that does not exist and null arguments both give a null handle, not an exception.
TEST(DeviceLifecycle, MissingPortGivesNoDevice) {
    EXPECT_EQ(NewPalvexDevice("/dev/palvex-no-such-port", "/tmp/x.sdf"), nullptr);
    EXPECT_EQ(NewPalvexDevice(nullptr, nullptr), nullptr);
}

// Pins each export's null-handle result: empty text for the text queries, -1 for the numeric ones
// and 0 from the code-page setter, with deleting null as a no-op.
TEST(DeviceLifecycle, NullHandleGivesEachFailureValueWithoutTouchingAnything) {
    DeletePalvexDevice(nullptr);
    EXPECT_STREQ(PalvexDeviceGetDeviceSerial(nullptr), "");
    EXPECT_STREQ(PalvexDeviceGetDeviceFWVersion(nullptr), "");
    EXPECT_STREQ(PalvexDeviceGetProtocolOperator(nullptr), "");
    EXPECT_STREQ(PalvexDeviceGetLastEmptyPersonName(nullptr), "");
    EXPECT_EQ(PalvexDeviceHasDeviceBluetooth(nullptr), -1);
    EXPECT_EQ(PalvexDeviceGetDeviceWindow(nullptr), -1);
    EXPECT_EQ(PalvexDeviceRW(nullptr), -1);
    EXPECT_EQ(PalvexDeviceSetCodePage(nullptr, "WINDOWS-1252"), 0);
}

// Creating and deleting the device must only open the port: the emulator's frame log stays empty,
// so any request sent on construction would fail this test.
TEST(DeviceLifecycle, PublicCreationOpensTheEmulatorAndSendsNothing) {
    EmulatorProcess emulator(fixtureWith(kDevice));
    PalvexDeviceHandle device = NewPalvexDevice(emulator.port().c_str(), "/tmp/none.sdf");
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(PalvexDeviceGetLastEmptyPersonName(device), "");
    DeletePalvexDevice(device);
    EXPECT_TRUE(emulator.frames().empty());
}

TEST(IdentityQueries, AnsweredFromTheDevice) {
    EmulatorProcess emulator(fixtureWith(kDevice));
    ConnectedDevice device(emulator);
    // Serial and firmware each send their own request, as the first two identical frames in the
    // expected list show, so the second call does not reuse the first call's reply.
    EXPECT_STREQ(PalvexDeviceGetDeviceSerial(*device), "PLV-123456");
    EXPECT_STREQ(PalvexDeviceGetDeviceFWVersion(*device), "2.7.0");
    EXPECT_EQ(PalvexDeviceGetDeviceWindow(*device), PALVEX_HOME_SCREEN);
    EXPECT_EQ(PalvexDeviceRW(*device), 1);
    // The expected bytes are the UTF-8 form of the fixture's operator, so the export returns UTF-8
    // whatever the device sends.
    EXPECT_STREQ(PalvexDeviceGetProtocolOperator(*device), "T\xC3\xB5nu M\xC3\xA4gi");
    // The requests as they went over the line.
    EXPECT_EQ(emulator.requestsHex(), (std::vector<std::string>{"02000000000001"
                                                                "03",
                                                                "02000000000001"
                                                                "03",
                                                                "02010000000000"
                                                                "03",
                                                                "020f000000000e03",
                                                                "02100000000011"
                                                                "03"}));
}

// Each row starts a fresh emulator with its own system info and fault flags: 0 means a piece of
// the hardware data is absent or empty, -4 an unknown message version, -2 a refused request and -1
// no reply.
TEST(IdentityQueries, BluetoothResults) {
    struct Row {
        const char* name;
        json systemInfo;
        std::vector<std::string> faults;
        int32_t expected;
    };
    const Row rows[] = {
        {"hardware version and address", kDevice, {}, 1},
        {"empty address", with(kDevice, {{"btmac", ""}}), {}, 0},
        {"no address", with(kDevice, {{"btmac", nullptr}}), {}, 0},
        {"no hardware version", with(kDevice, {{"hwvers", nullptr}}), {}, 0},
        {"unknown message version", with(kDevice, {{"version", 2}}), {}, -4},
        {"refused", kDevice, {"--refuse", "CMD_GET_SYSTEM_INFO=1"}, -2},
        {"no reply", kDevice, {"--silent"}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmulatorProcess emulator(fixtureWith(row.systemInfo), row.faults);
        ConnectedDevice device(emulator);
        EXPECT_EQ(PalvexDeviceHasDeviceBluetooth(*device), row.expected);
    }
}

// A window other than the home screen comes back as its number, here 5; a refusal gives -1 for the
// window but -2 for RW, and silence gives -1 for both.
TEST(IdentityQueries, WindowAndRwFailures) {
    struct Row {
        const char* name;
        std::vector<std::string> faults;
        int32_t window;
        int32_t rw;
    };
    const Row rows[] = {
        {"another screen", {"--window", "5"}, 5, 1},
        {"refused", {"--refuse", "CMD_GET_DEVICE_WINDOW=2", "--refuse", "CMD_RW_BEGIN=2"}, -1, -2},
        {"no reply", {"--silent"}, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmulatorProcess emulator(fixtureWith(kDevice), row.faults);
        ConnectedDevice device(emulator);
        EXPECT_EQ(PalvexDeviceGetDeviceWindow(*device), row.window);
        EXPECT_EQ(PalvexDeviceRW(*device), row.rw);
    }
}

// A refused protocol request gives an empty operator, the text exports' only failure value.
TEST(IdentityQueries, NoProtocolGivesAnEmptyOperator) {
    EmulatorProcess emulator(fixtureWith(kDevice), {"--refuse", "CMD_GET_PROTOCOL=1"});
    ConnectedDevice device(emulator);
    EXPECT_STREQ(PalvexDeviceGetProtocolOperator(*device), "");
}

// The emulator sends its texts in WINDOWS-1257; an unknown page name returns 0, the matching one
// returns 1, and the operator then reads back as the same UTF-8 as with the default page.
TEST(IdentityQueries, DeviceTextsInAnotherCodePage) {
    EmulatorProcess emulator(fixtureWith(kDevice), {"--codepage", "WINDOWS-1257"});
    ConnectedDevice device(emulator);
    ASSERT_EQ(PalvexDeviceSetCodePage(*device, "NO-SUCH-PAGE"), 0);
    ASSERT_EQ(PalvexDeviceSetCodePage(*device, "WINDOWS-1257"), 1);
    EXPECT_STREQ(PalvexDeviceGetProtocolOperator(*device), "T\xC3\xB5nu M\xC3\xA4gi");
}

// Line faults before one reply: the query either survives them or fails alone, and the
// next query on the same device object gets its answer.
TEST(LineFaults, OneDisturbedReplyThenNormalService) {
    // Each fault hits only the first reply (--fault-count 1); firstAnswered is true where extra or
    // stray bytes surround an intact reply, and false where the reply itself is damaged, empty or
    // cut off.
    struct Row {
        const char* fault;
        bool firstAnswered;
    };
    const Row rows[] = {
        {"--noise-before-reply", true},      {"--lone-etx", true},      {"--foreign-frame", true},
        {"--completion-before-reply", true}, {"--bad-checksum", false}, {"--zero-length", false},
        {"--header-then-silence", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        EmulatorProcess emulator(fixtureWith(kDevice), {row.fault, "--fault-count", "1"});
        ConnectedDevice device(emulator);
        // Whether or not the serial query failed, the firmware query after it must succeed, which
        // shows the line is back in step for the next request.
        EXPECT_STREQ(PalvexDeviceGetDeviceSerial(*device), row.firstAnswered ? "PLV-123456" : "");
        EXPECT_STREQ(PalvexDeviceGetDeviceFWVersion(*device), "2.7.0");
    }
}

// A device that never answers gives empty texts rather than an error code.
TEST(LineFaults, SilentDeviceGivesEmptyTexts) {
    EmulatorProcess emulator(fixtureWith(kDevice), {"--silent"});
    ConnectedDevice device(emulator);
    EXPECT_STREQ(PalvexDeviceGetDeviceSerial(*device), "");
    EXPECT_STREQ(PalvexDeviceGetDeviceFWVersion(*device), "");
}

TEST(LineFaults, LateReplyToAPersonRequestIsNotTakenForTheNextOne) {
    json fixture = fixtureWith(kDevice);
    fixture["persons"] = {{{"uid", "7"}, {"fname", "Ann"}}, {{"uid", "8"}, {"fname", "Ben"}}};
    // The first reply is held back until the second request has arrived, so the first wait
    // always gives up and the late reply always lands in the second: no clock decides it.
    EmulatorProcess emulator(fixture, {"--reply-after-next-request", "--fault-on", "CMD_GET_PERSON",
                                       "--fault-count", "1"});
    // Uses Device directly instead of the exports, so the timeout reaches the test as TimeoutError
    // instead of a failure value.
    Device device(emulator.port(), "", kTestTimeouts);
    EXPECT_THROW(device.commands().getPerson(7), TimeoutError);
    // The second request must return person 8 and not the late reply for person 7 that arrives
    // while it waits, so a reply is matched to its own request.
    EXPECT_EQ(device.commands().getPerson(8).fname(), "Ben");
}

}  // namespace
}  // namespace palvex::test

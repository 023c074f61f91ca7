#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include "HandlerHarness.h"

namespace palvex::emulator {
namespace {

// The PC stores only the fields it changes (time and zone, or the power fields); the device
// keeps everything else, so a later read shows the old values beside the new ones.
TEST(SystemHandlers, SettingsStoreMergesSentFieldsAndKeepsTheRest) {
    Store store = defaultStore();
    store.settings.Clear();
    store.settings.set_brightness(100);
    store.settings.set_timezone("EET-2EEST,M3.5.0/3,M10.5.0/4");
    // A field of newer firmware that this schema does not know must survive as well.
    constexpr int kNewerFirmwareField = 25;
    store.settings.GetReflection()
        ->MutableUnknownFields(&store.settings)
        ->AddVarint(kNewerFirmwareField, 7);
    HandlerHarness device(store);

    Settings sent;
    sent.set_time(1736150400);
    sent.set_timezone("UTC0");
    ASSERT_EQ(device.send(FrameType::CmdSetSettings, sent).code, kAccepted);

    Answer read = device.send(FrameType::CmdGetSettings);
    ASSERT_EQ(read.code, kAccepted);
    Settings stored;
    ASSERT_TRUE(stored.ParseFromString(read.body));
    EXPECT_EQ(stored.time(), 1736150400);
    EXPECT_EQ(stored.timezone(), "UTC0");
    EXPECT_TRUE(stored.has_brightness());
    EXPECT_EQ(stored.brightness(), 100);
    EXPECT_FALSE(stored.has_volume()) << "a field never set must not appear from the merge";
    const auto& unknown = stored.GetReflection()->GetUnknownFields(stored);
    ASSERT_EQ(unknown.field_count(), 1);
    EXPECT_EQ(unknown.field(0).number(), kNewerFirmwareField);
}

// The PC reads the settings, changes one field and stores the whole message back, unknown
// fields included: they must replace the stored ones, not pile up.
TEST(SystemHandlers, StoringBackWhatWasReadLeavesTheSameBytes) {
    Store store = defaultStore();
    store.settings.GetReflection()->MutableUnknownFields(&store.settings)->AddVarint(30, 1);
    HandlerHarness device(store);
    const std::string read = device.send(FrameType::CmdGetSettings).body;

    ASSERT_EQ(device.send(FrameType::CmdSetSettings, read).code, kAccepted);
    ASSERT_EQ(device.send(FrameType::CmdSetSettings, read).code, kAccepted);

    EXPECT_EQ(device.send(FrameType::CmdGetSettings).body, read);
}

TEST(SystemHandlers, MalformedStoreIsRefusedAndChangesNothing) {
    HandlerHarness device;
    device.store().calibration.set_tapforce(900);
    const std::string truncated = "\x30";  // field 6 (varint) without its value
    EXPECT_NE(device.send(FrameType::CmdSetCalibration, truncated).code, kAccepted);
    EXPECT_EQ(device.store().calibration.tapforce(), 900);
}

}  // namespace
}  // namespace palvex::emulator

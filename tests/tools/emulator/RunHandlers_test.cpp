/*
 * Starts test and calibration runs through HandlerHarness and checks the completion frames they
 * schedule. takeScheduled hands over all of these frames at once, without waiting for their due
 * times. A frame carrying a tap or a calibration result holds an accepted code byte followed by a
 * serialized message. A state frame holds two bytes, and its second byte is 1 after each tap and 0
 * at the end of the run.
 */
#include <gtest/gtest.h>

#include "HandlerHarness.h"
#include "graph_unpack.h"

namespace palvex::emulator {
namespace {

// The profile uid that each tap must carry back in its Result.
constexpr uint64_t kTestProfileUid = 1;

Pattern::Profile testProfile() {
    Pattern::Profile profile;
    profile.set_uid(kTestProfileUid);
    // An interval of 700 spaces the taps 700 milliseconds apart, which the test checks as the gap
    // between the due times of the two taps.
    profile.set_interval(700);
    return profile;
}

// Both checks are EXPECT, so a frame with a bad code or body still returns a Result, possibly
// empty, and the calling test goes on to its own checks.
Result parseTap(const Completion& frame) {
    Result result;
    EXPECT_EQ(frame.payload.at(0), kAccepted);
    EXPECT_TRUE(result.ParseFromString(frame.payload.substr(1)));
    return result;
}

// The PC's test wait reads taps until a state frame says 0; each tap is followed by a state 1.
TEST(RunHandlers, TestRunSendsEachTapWithItsStateThenTheEnd) {
    Store store = defaultStore();
    // Two taps give five frames: tap, state 1, tap, state 1, then the final state 0.
    store.testRun.taps = 2;
    // With the decoder graph on, each tap must carry a dgraph, which the loop below checks.
    store.testRun.withDecoderGraph = true;
    HandlerHarness device(store);

    ASSERT_EQ(device.send(FrameType::CmdStartTest, testProfile()).code, kAccepted);
    auto frames = device.takeScheduled();

    std::vector<FrameType> types;
    for (const auto& frame : frames) {
        types.push_back(frame.type);
    }
    EXPECT_EQ(types, (std::vector<FrameType>{FrameType::EvtTestResult, FrameType::EvtTestState,
                                             FrameType::EvtTestResult, FrameType::EvtTestState,
                                             FrameType::EvtTestState}));
    EXPECT_EQ(frames[1].payload, std::string("\x00\x01", 2));
    EXPECT_EQ(frames[4].payload, std::string("\x00\x00", 2));
    // Frames 0 and 2 are the taps, and their due times lie exactly one profile interval apart.
    EXPECT_EQ(frames[2].due - frames[0].due, std::chrono::milliseconds(700));
    for (const Completion& frame : {frames[0], frames[2]}) {
        Result tap = parseTap(frame);
        EXPECT_EQ(tap.profile(), kTestProfileUid);
        EXPECT_EQ(tap.swvers(), "2.4.1");
        const auto& graph = tap.graph();
        // Unpacked as signed samples, each tap's graph must give 1280 values.
        EXPECT_EQ(
            unpackGraph(std::span(reinterpret_cast<const uint8_t*>(graph.data()), graph.size()),
                        SampleSign::Signed)
                .size(),
            1280u);
        EXPECT_TRUE(tap.has_dgraph());
    }
}

TEST(RunHandlers, CancelledTestSendsOnlyTheEnd) {
    HandlerHarness device;
    device.send(FrameType::CmdStartTest, testProfile());
    // After a cancel with the profile's uid, only the end frame with state 0 is left in the
    // schedule: no tap and no state 1.
    ASSERT_EQ(device.sendValue(FrameType::CmdCancelTest, kTestProfileUid).code, kAccepted);

    auto frames = device.takeScheduled();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, FrameType::EvtTestState);
    EXPECT_EQ(frames[0].payload, std::string("\x00\x00", 2));
}

TEST(RunHandlers, CalibrationResultCarriesTheUidOfItsStart) {
    Store store = defaultStore();
    // Storing an unsuccessful result shows that the stored flag is sent as it is, while the uid
    // checked below must come from the start request.
    store.calibrationRun.result.set_successful(false);
    HandlerHarness device(store);
    constexpr uint64_t kCalibrationUid = 2;

    // The calibration uid travels as eight bytes, lowest first, through sendValue.
    ASSERT_EQ(device.sendValue(FrameType::CmdStartCalibration, kCalibrationUid).code, kAccepted);
    auto frames = device.takeScheduled();

    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, FrameType::EvtCalibrationResult);
    ASSERT_EQ(frames[0].payload.at(0), kAccepted);
    CalibrationResult result;
    ASSERT_TRUE(result.ParseFromString(frames[0].payload.substr(1)));
    EXPECT_EQ(result.uid(), kCalibrationUid);
    EXPECT_FALSE(result.successful());
}

}  // namespace
}  // namespace palvex::emulator

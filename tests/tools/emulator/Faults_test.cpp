#include <gtest/gtest.h>

#include "Faults.h"

namespace palvex::emulator {
namespace {

TEST(Faults, FrameTypeIsReadAsHexOrCommandName) {
    EXPECT_EQ(parseFrameType("0x1d"), FrameType::CmdSetSettings);
    EXPECT_EQ(parseFrameType("0X23"), FrameType::CmdGetPerson);
    EXPECT_EQ(parseFrameType("CMD_SET_SETTINGS"), FrameType::CmdSetSettings);
    EXPECT_EQ(parseFrameType("0x7e"), static_cast<FrameType>(0x7E));  // unknown types too
    EXPECT_EQ(parseFrameType("UNKNOWN"), std::nullopt);
    EXPECT_EQ(parseFrameType("0x100"), std::nullopt);
    EXPECT_EQ(parseFrameType("cmd_set_settings"), std::nullopt);
}

// "--delay 500 --fault-on CMD_GET_PERSON --fault-count 1": only the first person request is
// late; everything else and every later person request is answered normally.
TEST(Faults, RestrictorsLimitTheFaultToTheFirstRepliesOfOneType) {
    FaultInjector faults({.fault = Fault::Silence,
                          .refusals = {},
                          .delay = Milliseconds(500),
                          .faultOn = FrameType::CmdGetPerson,
                          .faultCount = 1});
    EXPECT_EQ(faults.forReply(FrameType::CmdGetPersonList).fault, Fault::None);
    ReplyFaults first = faults.forReply(FrameType::CmdGetPerson);
    EXPECT_EQ(first.fault, Fault::Silence);
    EXPECT_EQ(first.delay, Milliseconds(500));
    ReplyFaults retry = faults.forReply(FrameType::CmdGetPerson);
    EXPECT_EQ(retry.fault, Fault::None);
    EXPECT_EQ(retry.delay, Milliseconds::zero());
}

// A refusal names its own type, so --fault-on (aimed at the other faults) does not narrow it;
// --fault-count does.
TEST(Faults, RefusalAppliesToItsTypeAndCountsTowardsTheFaultCount) {
    FaultOptions options;
    options.refusals[FrameType::CmdSetSettings] = 4;
    options.faultOn = FrameType::CmdGetPerson;
    options.faultCount = 1;
    FaultInjector faults(options);
    EXPECT_EQ(faults.forReply(FrameType::CmdSetCalibration).refusal, std::nullopt);
    EXPECT_EQ(faults.forReply(FrameType::CmdSetSettings).refusal, 4);
    EXPECT_EQ(faults.forReply(FrameType::CmdSetSettings).refusal, std::nullopt);
}

}  // namespace
}  // namespace palvex::emulator

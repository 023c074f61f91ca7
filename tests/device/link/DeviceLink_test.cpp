/*
 * Exercises the device link and its command layer over a scripted in-memory line. Replies are
 * queued as hand-built frames before a command runs, and the frames the PC wrote are read back
 * from the line afterwards. The tests cover which incoming frame counts as the answer: foreign
 * frames are dropped, late replies for another uid are skipped, and completion events are kept for
 * later. They also cover ParseError for malformed or incomplete messages, RefusedError for
 * non-zero reply codes, unknown protobuf fields, code-page text and the closing of read-write
 * mode. Queued replies and written bytes last for the object's life, so each test starts from a
 * fresh line.
 */
#include "DeviceLink.h"

#include <gtest/gtest.h>

#include "DeviceCommands.h"
#include "ScriptedStream.h"
#include "palvexPC.pb.h"

namespace palvex::test {
namespace {

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A reply frame built from the layout by hand: STX, type, length, code + body, XOR, ETX.
Bytes replyFrame(FrameType type, uint8_t code, const Bytes& body = {}) {
    // The length counts the code byte plus the body, so a bare reply has length 1. It is sent as
    // four little-endian bytes.
    const auto length = static_cast<uint32_t>(body.size() + 1);
    Bytes frame{0x02,
                static_cast<uint8_t>(type),
                static_cast<uint8_t>(length),
                static_cast<uint8_t>(length >> 8),
                static_cast<uint8_t>(length >> 16),
                static_cast<uint8_t>(length >> 24),
                code};
    for (uint8_t b : body) {
        frame.push_back(b);
    }
    // The checksum starts from 0x03 and XORs every byte from STX through the body. For example, a
    // bare reply of type t with code 0 gives 0x03 ^ 0x02 ^ t ^ 0x01.
    uint8_t x = 0x03;
    for (uint8_t b : frame) {
        x ^= b;
    }
    frame.push_back(x);
    frame.push_back(0x03);
    return frame;
}

Bytes messageReply(FrameType type, const google::protobuf::Message& m) {
    // A protobuf reply has code 0 and the serialized message as its body.
    return replyFrame(type, 0, bytesOf(m.SerializeAsString()));
}

// A link and its command set over a scripted line.
struct ScriptedDevice {
    ScriptedDevice() {
        auto stream = std::make_unique<ScriptedStream>();
        line = stream.get();
        link = std::make_unique<DeviceLink>(std::move(stream));
        commands = std::make_unique<DeviceCommands>(*link);
    }
    // The payload of the n-th frame the PC wrote (frames are told apart by their length).
    Bytes writtenPayload(std::size_t n) const {
        const Bytes& w = line->written();
        std::size_t at = 0;
        for (;;) {
            // Reads the four little-endian length bytes that follow STX and type.
            std::size_t length = w[at + 2] | w[at + 3] << 8 | w[at + 4] << 16 | w[at + 5] << 24;
            if (n-- == 0) {
                return Bytes(w.begin() + static_cast<long>(at + kHeaderSize),
                             w.begin() + static_cast<long>(at + kHeaderSize + length));
            }
            // Moves to the next frame. n must be less than the number of frames written.
            at += length + kFrameOverhead;
        }
    }

    ScriptedStream* line;
    std::unique_ptr<DeviceLink> link;
    std::unique_ptr<DeviceCommands> commands;
};

class DeviceLinkTest : public ::testing::Test, protected ScriptedDevice {};

Person person(uint64_t uid, const std::string& firstName) {
    Person p;
    p.set_uid(uid);
    p.set_fname(firstName);
    return p;
}

TEST_F(DeviceLinkTest, ForeignFrameBeforeTheReplyIsDropped) {
    line->queue(replyFrame(FrameType::CmdReboot, 0));
    // The reboot reply answers no request, so the link must skip it and take the next frame, whose
    // body byte 3 is the window.
    line->queue(replyFrame(FrameType::CmdGetDeviceWindow, 0, {3}));
    EXPECT_EQ(commands->getDeviceWindow(), 3);
}

TEST_F(DeviceLinkTest, WindowReplyWithoutItsByteIsAFailure) {
    // A zero code with an empty body is malformed. A non-zero code is a refusal even when the byte
    // is present.
    line->queue(replyFrame(FrameType::CmdGetDeviceWindow, 0));
    EXPECT_THROW(commands->getDeviceWindow(), ParseError);
    line->queue(replyFrame(FrameType::CmdGetDeviceWindow, 1, {3}));
    EXPECT_THROW(commands->getDeviceWindow(), RefusedError);
}

TEST_F(DeviceLinkTest, CompletionFramesArrivingDuringAnExchangeAreKept) {
    // The test-state events before and after the cancel reply do not answer the exchange, yet they
    // stay queued in arrival order for awaitCompletion.
    line->queue(replyFrame(FrameType::EvtTestState, 0, {1}));
    line->queue(replyFrame(FrameType::CmdCancelTest, 0));
    line->queue(replyFrame(FrameType::EvtTestState, 0, {0}));
    EXPECT_EQ(commands->cancelTest(1), 0);

    Frame first = commands->awaitCompletion();
    EXPECT_EQ(first.type, FrameType::EvtTestState);
    // The kept payload starts with the code byte and then the body, so event body {1} reads back
    // as {0, 1}.
    EXPECT_EQ(first.payload, (Bytes{0, 1}));
    EXPECT_EQ(commands->awaitCompletion().payload, (Bytes{0, 0}));
}

TEST_F(DeviceLinkTest, LateReplyForAnotherUidIsNotTakenAsTheAnswer) {
    // The first reply carries uid 7. The link must discard it because the request asked for 8.
    line->queue(messageReply(FrameType::CmdGetPerson, person(7, "late")));
    line->queue(messageReply(FrameType::CmdGetPerson, person(8, "asked")));
    Person got = commands->getPerson(8);
    EXPECT_EQ(got.uid(), 8u);
    EXPECT_EQ(got.fname(), "asked");
    // The request carries the uid as eight little-endian bytes.
    EXPECT_EQ(writtenPayload(0), (Bytes{8, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DeviceLinkTest, RefusalOfAUidRequestIsReported) {
    // Code 4 with no body must raise RefusedError carrying both the code and the frame type.
    line->queue(replyFrame(FrameType::CmdGetPattern, 4));
    try {
        commands->getPattern(9);
        FAIL() << "refusal not reported";
    } catch (const RefusedError& e) {
        EXPECT_EQ(e.code(), 4);
        EXPECT_EQ(e.type(), FrameType::CmdGetPattern);
    }
}

TEST_F(DeviceLinkTest, MessageWithoutItsRequiredFieldIsNotSent) {
    Person incomplete;
    incomplete.set_fname("no uid");
    EXPECT_THROW(commands->putPerson(incomplete), ParseError);
    // The required-field check happens before anything is written to the line.
    EXPECT_TRUE(line->written().empty());
}

TEST_F(DeviceLinkTest, ReplyWithoutRequiredFieldDoesNotParse) {
    SystemInfo info;
    info.set_sernum("S1");  // version, a required field, left out
    line->queue(
        replyFrame(FrameType::CmdGetSystemInfo, 0, bytesOf(info.SerializePartialAsString())));
    // SerializePartialAsString lets the incomplete message be encoded, so the parse side is the
    // one that must reject it.
    EXPECT_THROW(commands->getSystemInfo(), ParseError);
}

TEST_F(DeviceLinkTest, StoreRefusedIsAFailure) {
    line->queue(replyFrame(FrameType::CmdSetSettings, 2));
    EXPECT_THROW(commands->setSettings(Settings()), RefusedError);
}

TEST_F(DeviceLinkTest, UnknownAndExtensionFieldsSurviveReadModifyWrite) {
    Settings stored;
    stored.set_pwr_ui_dim(30);
    std::string wire = stored.SerializeAsString();
    wire += std::string("\xA8\x03\x2A", 3);  // field 53, varint 42: unknown to this schema
    line->queue(replyFrame(FrameType::CmdGetSettings, 0, bytesOf(wire)));
    line->queue(replyFrame(FrameType::CmdSetSettings, 0));

    Settings settings = commands->getSettings();
    settings.set_pwr_ui_off(90);
    commands->setSettings(settings);

    Settings sent;
    // Frame 0 is the get-settings request and frame 1 is the store.
    Bytes payload = writtenPayload(1);
    ASSERT_TRUE(sent.ParseFromArray(payload.data(), static_cast<int>(payload.size())));
    EXPECT_EQ(sent.pwr_ui_dim(), 30);
    EXPECT_EQ(sent.pwr_ui_off(), 90);
    // Exactly one unknown field, number 53, survives the get, the change and the set.
    EXPECT_EQ(sent.GetReflection()->GetUnknownFields(sent).field_count(), 1);
    EXPECT_EQ(sent.GetReflection()->GetUnknownFields(sent).field(0).number(), 53);
}

TEST_F(DeviceLinkTest, TextsTravelInTheDeviceCodePage) {
    line->queue(replyFrame(FrameType::CmdPutPerson, 0));
    Person p = person(1, "J\xC3\xBCri");  // Jüri
    p.SetExtension(personalcode, "\xC3\x84");
    commands->putPerson(p);
    Person sent;
    Bytes payload = writtenPayload(0);
    ASSERT_TRUE(sent.ParseFromArray(payload.data(), static_cast<int>(payload.size())));
    // Both the plain field and the extension leave the PC in the device code page.
    EXPECT_EQ(sent.fname(), "J\xFCri");
    EXPECT_EQ(sent.GetExtension(personalcode), "\xC4");

    line->queue(messageReply(FrameType::CmdGetPerson, sent));
    // Reading the same bytes back converts the name to UTF-8 again.
    EXPECT_EQ(commands->getPerson(1).fname(), "J\xC3\xBCri");
}

TEST_F(DeviceLinkTest, RwModeEndsOnlyAfterAnAcceptedStore) {
    struct Row {
        const char* name;
        uint8_t storeCode;
        int framesWritten;
    };
    const Row rows[] = {{"accepted", 0, 3}, {"refused", 1, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDevice fresh;
        // The refused begin does not stop the store from being tried.
        fresh.line->queue(replyFrame(FrameType::CmdRwBegin, 5));  // begin refused: no matter
        fresh.line->queue(replyFrame(FrameType::CmdSetSystemControl, row.storeCode));
        fresh.line->queue(replyFrame(FrameType::CmdRwEnd, 0));
        bool stored = true;
        try {
            fresh.commands->inRwMode([&] { fresh.commands->setSystemControl(SystemControl()); });
        } catch (const RefusedError&) {
            stored = false;
        }
        // A refused store propagates out of inRwMode as RefusedError.
        EXPECT_EQ(stored, row.storeCode == 0);
        std::size_t expectedBytes = 0;
        // Sums the whole frames: begin, store and, only after an accepted store, end. A refused
        // store leaves two frames and no end.
        for (int i = 0; i < row.framesWritten; ++i) {
            expectedBytes +=
                fresh.writtenPayload(static_cast<std::size_t>(i)).size() + kFrameOverhead;
        }
        EXPECT_EQ(fresh.line->written().size(), expectedBytes);
        EXPECT_EQ(fresh.line->written().back(), 0x03);
        if (row.storeCode == 0) {
            // With an empty payload, the end frame starts kFrameOverhead bytes before the end of
            // the written bytes, and its second byte is the frame type.
            EXPECT_EQ(fresh.line->written()[expectedBytes - kFrameOverhead + 1],
                      static_cast<uint8_t>(FrameType::CmdRwEnd));
        }
    }
}

}  // namespace
}  // namespace palvex::test

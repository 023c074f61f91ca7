// Frame bytes here are written out by hand from the frame layout, never produced by the
// encoder under test.
#include "frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScriptedStream.h"
#include "errors.h"

namespace palvex::test {
namespace {

// Each expected row follows this layout: STX 0x02, type, four length bytes least significant
// first, payload, checksum, ETX 0x03. The checksum is STX ^ ETX (0x01) XORed with every byte from
// type through payload, so the empty RW begin gets 0x01 ^ 0x0F = 0x0E.
TEST(FrameEncoding, RequestsMatchTheWorkedBytes) {
    struct Row {
        const char* name;
        FrameType type;
        Bytes payload;
        Bytes expected;
    };
    const Row rows[] = {
        {"RW begin, empty", FrameType::CmdRwBegin, {}, {0x02, 0x0F, 0, 0, 0, 0, 0x0E, 0x03}},
        {"system info, empty",
         FrameType::CmdGetSystemInfo,
         {},
         {0x02, 0x00, 0, 0, 0, 0, 0x01, 0x03}},
        {"calibration start, value 2",
         FrameType::CmdStartCalibration,
         {2, 0, 0, 0, 0, 0, 0, 0},
         {0x02, 0x0A, 0x08, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x03}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encodeFrame(row.type, row.payload), row.expected);
        ScriptedStream stream;
        sendFrame(stream, row.type, row.payload);
        EXPECT_EQ(stream.written(), row.expected);
        // Writing through a stream must give the same bytes as encodeFrame, and an empty payload
        // takes one write fewer than a non-empty one.
        EXPECT_EQ(stream.writes(), row.payload.empty() ? 2 : 3);
    }
}

// A reply of type 0x01 carrying code 0 and screen 3: 02 01 02 00 00 00 00 03 cs 03.
const Bytes kWindowReply = {0x02, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x03};

// Names which of readFrame's three results a row expects: the window reply, a TimeoutError or a
// FrameError.
enum class Outcome { Frame, Timeout, Invalid };

struct ReadCase {
    const char* name;
    Bytes line;
    Outcome outcome;
};

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The frame is taken by value, so kWindowReply stays intact while one byte of the copy is
// corrupted.
Bytes withByte(Bytes frame, std::size_t index, uint8_t value) {
    frame[index] = value;
    return frame;
}

// The noise rows hold no 0x02 before the reply, so the reader must skip them to reach its start
// byte. Zero length is invalid here because empty payloads are rejected by default. A length of
// 0xFFFFFFFF is rejected from the header alone, since no payload bytes are queued behind it.
const ReadCase kReadCases[] = {
    {"plain reply", kWindowReply, Outcome::Frame},
    {"noise up to an ETX before the reply", concat({0x55, 0xAA, 0x03}, kWindowReply),
     Outcome::Frame},
    {"lone ETX before the reply", concat({0x03}, kWindowReply), Outcome::Frame},
    {"half a frame before the reply", concat({0x01, 0x05, 0x00, 0x77, 0x03}, kWindowReply),
     Outcome::Frame},
    {"bad checksum", withByte(kWindowReply, 8, 0x04), Outcome::Invalid},
    {"bad end byte", withByte(kWindowReply, 9, 0x04), Outcome::Invalid},
    {"zero length", {0x02, 0x01, 0, 0, 0, 0, 0x00, 0x03}, Outcome::Invalid},
    {"length beyond any real frame", {0x02, 0x33, 0xFF, 0xFF, 0xFF, 0xFF}, Outcome::Invalid},
    {"header then silence", {0x02, 0x01, 0x02, 0x00, 0x00, 0x00}, Outcome::Timeout},
    {"payload then silence", {0x02, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x03}, Outcome::Timeout},
    {"noise then silence", {0x55, 0xAA}, Outcome::Timeout},
    {"silence", {}, Outcome::Timeout},
};

// Every Frame row ends in the same window reply, so one check of type and payload 00 03 serves
// them all.
void expectOutcome(const ReadCase& row, ScriptedStream& stream) {
    switch (row.outcome) {
        case Outcome::Frame: {
            Frame frame = readFrame(stream);
            EXPECT_EQ(frame.type, FrameType::CmdGetDeviceWindow);
            EXPECT_EQ(frame.payload, (Bytes{0x00, 0x03}));
            break;
        }
        case Outcome::Timeout:
            EXPECT_THROW(readFrame(stream), TimeoutError);
            break;
        case Outcome::Invalid:
            EXPECT_THROW(readFrame(stream), FrameError);
            break;
    }
}

TEST(FrameReading, SameOutcomeWhereverTheLineSplitsTheBytes) {
    for (const ReadCase& row : kReadCases) {
        // The cut runs from 0 to the full size, so an empty first or last read is covered; a
        // 10-byte line gets eleven splits.
        for (std::size_t cut = 0; cut <= row.line.size(); ++cut) {
            SCOPED_TRACE(std::string(row.name) + ", cut at " + std::to_string(cut));
            ScriptedStream stream;
            stream.queueSplit(row.line, {cut});
            expectOutcome(row, stream);
        }
        // The same row once more with each byte in its own read, the finest split the stream can
        // give.
        SCOPED_TRACE(std::string(row.name) + ", one byte per read");
        ScriptedStream stream;
        for (uint8_t b : row.line) {
            stream.queue({b});
        }
        expectOutcome(row, stream);
    }
}

// These are the RW-begin bytes from the encoding test. With EmptyPayload::Accept, the zero length
// that kReadCases rejects yields a frame with no payload.
TEST(FrameReading, ZeroLengthIsAcceptedOnlyWhereRequestsAreRead) {
    ScriptedStream stream;
    stream.queue({0x02, 0x0F, 0, 0, 0, 0, 0x0E, 0x03});
    Frame frame = readFrame(stream, EmptyPayload::Accept);
    EXPECT_EQ(frame.type, FrameType::CmdRwBegin);
    EXPECT_TRUE(frame.payload.empty());
}

// The first frame fails for its zero length, and the second call must still find the reply's start
// byte behind it.
TEST(FrameReading, ResynchronisesOnTheNextFrameAfterAnAbandonedOne) {
    ScriptedStream stream;
    stream.queue(concat({0x02, 0x01, 0, 0, 0, 0, 0x00, 0x03}, kWindowReply));
    EXPECT_THROW(readFrame(stream), FrameError);
    EXPECT_EQ(readFrame(stream).payload, (Bytes{0x00, 0x03}));
}

// A header's length is not trusted with memory before the bytes it announces arrive: the
// reader asks the line for no more than it has already received (or one first step).
TEST(FrameReading, PayloadBufferGrowsWithTheBytesThatArrive) {
    struct Row {
        const char* name;
        std::size_t announced;
        std::size_t sent;
    };
    const Row rows[] = {
        {"largest frame announced, a few bytes sent", kMaxPayloadSize, 10},
        {"largest frame announced, three read steps sent", kMaxPayloadSize, 3 * kPayloadReadStep},
        {"large frame sent whole", 20 * kPayloadReadStep + 7, 20 * kPayloadReadStep + 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The announced length goes out as four bytes, least significant first. Only the whole row
        // gets a checksum and ETX; the others stop mid-payload.
        Bytes line = {0x02,
                      0x01,
                      static_cast<uint8_t>(row.announced),
                      static_cast<uint8_t>(row.announced >> 8),
                      static_cast<uint8_t>(row.announced >> 16),
                      static_cast<uint8_t>(row.announced >> 24)};
        // The checksum is seeded with STX ^ ETX, so the loop from index 1 adds the type and length
        // bytes, and the payload loop adds each payload byte.
        uint8_t checksum = 0x02 ^ 0x03;
        for (std::size_t i = 1; i < line.size(); ++i) {
            checksum ^= line[i];
        }
        for (std::size_t i = 0; i < row.sent; ++i) {
            line.push_back(static_cast<uint8_t>(i * 7));
            checksum ^= line.back();
        }
        const bool whole = row.sent == row.announced;
        if (whole) {
            line.push_back(checksum);
            line.push_back(0x03);
        }
        ScriptedStream stream;
        stream.queue(line);
        if (whole) {
            EXPECT_EQ(readFrame(stream).payload.size(), row.announced);
        } else {
            EXPECT_THROW(readFrame(stream), TimeoutError);
        }
        // No read may ask for more than the bytes sent or one read step, whichever is larger, even
        // when the header announces kMaxPayloadSize.
        EXPECT_LE(stream.largestRead(), std::max(row.sent, kPayloadReadStep));
    }
}

TEST(ReadExact, BudgetOfEmptyReadsPerCall) {
    // A byte comes before each empty read, so readExact makes progress between time-outs. The call
    // still fails at kEmptyReadBudget empties, so the budget counts every empty read in one call,
    // not only consecutive ones.
    for (int empties : {0, kEmptyReadBudget - 1, kEmptyReadBudget}) {
        SCOPED_TRACE(empties);
        ScriptedStream stream;
        // Bytes arrive one at a time; the time-outs fall between them.
        for (int i = 0; i < empties; ++i) {
            stream.queue({static_cast<uint8_t>(i)});
            stream.queueTimeout();
        }
        stream.queue(Bytes(8, 0xAB));
        Bytes buffer(static_cast<std::size_t>(empties) + 8);
        if (empties < kEmptyReadBudget) {
            EXPECT_NO_THROW(readExact(stream, buffer.data(), buffer.size()));
        } else {
            EXPECT_THROW(readExact(stream, buffer.data(), buffer.size()), TimeoutError);
        }
    }
}

// With nothing queued every read is empty, and readExact gives up after exactly kEmptyReadBudget
// reads.
TEST(ReadExact, SilenceEndsAfterTheBudget) {
    ScriptedStream stream;
    uint8_t byte;
    EXPECT_THROW(readExact(stream, &byte, 1), TimeoutError);
    EXPECT_EQ(stream.reads(), kEmptyReadBudget);
}

}  // namespace
}  // namespace palvex::test

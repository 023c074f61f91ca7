#include "frame.h"

#include <algorithm>
#include <array>
#include <string>

#include "errors.h"

namespace palvex {
namespace {

std::array<uint8_t, kHeaderSize> encodeHeader(FrameType type, std::size_t payloadSize) {
    auto length = static_cast<uint32_t>(payloadSize);
    return {kStx,
            static_cast<uint8_t>(type),
            static_cast<uint8_t>(length),
            static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length >> 16),
            static_cast<uint8_t>(length >> 24)};
}

uint8_t xorOf(std::span<const uint8_t> bytes, uint8_t start = 0) {
    for (uint8_t b : bytes) {
        start ^= b;
    }
    return start;
}

// Counts the empty reads of one group of bytes against kEmptyReadBudget.
class EmptyReadBudget {
public:
    std::size_t count(std::size_t got) {
        if (got == 0 && --m_left == 0) {
            throw TimeoutError("no answer from the device");
        }
        return got;
    }

private:
    int m_left = kEmptyReadBudget;
};

// Reads a payload of the announced length into a buffer that grows with what has arrived:
// each read asks for no more than the bytes already there (kPayloadReadStep while fewer have
// come), so a corrupted header costs memory only in proportion to the bytes that follow it.
// The empty reads of the whole payload share one budget, as one readExact would.
std::vector<uint8_t> readPayload(ByteStream& stream, std::size_t length) {
    std::vector<uint8_t> payload;
    EmptyReadBudget budget;
    while (payload.size() < length) {
        const std::size_t have = payload.size();
        const std::size_t ask = std::min(length - have, std::max(have, kPayloadReadStep));
        payload.resize(have + ask);
        payload.resize(have + budget.count(stream.read(payload.data() + have, ask)));
    }
    return payload;
}

uint8_t readByte(ByteStream& stream) {
    uint8_t byte = 0;
    readExact(stream, &byte, 1);
    return byte;
}

// Skips to the next STX: a lone ETX is dropped; any other byte is taken as the middle of a
// frame whose start was missed, so everything up to and including its ETX is dropped.
void seekStartOfFrame(ByteStream& stream) {
    uint8_t byte = readByte(stream);
    while (byte != kStx) {
        if (byte != kEtx) {
            while (readByte(stream) != kEtx) {
            }
        }
        byte = readByte(stream);
    }
}

}  // namespace

uint8_t frameChecksum(FrameType type, std::span<const uint8_t> payload) {
    auto header = encodeHeader(type, payload.size());
    return xorOf(payload, xorOf(header, kEtx));
}

std::vector<uint8_t> encodeFrame(FrameType type, std::span<const uint8_t> payload) {
    auto header = encodeHeader(type, payload.size());
    std::vector<uint8_t> frame(kFrameOverhead + payload.size());
    auto trailer = std::copy(payload.begin(), payload.end(),
                             std::copy(header.begin(), header.end(), frame.begin()));
    trailer[0] = frameChecksum(type, payload);
    trailer[1] = kEtx;
    return frame;
}

void sendFrame(ByteStream& stream, FrameType type, std::span<const uint8_t> payload) {
    auto header = encodeHeader(type, payload.size());
    const std::array<uint8_t, kTrailerSize> trailer{frameChecksum(type, payload), kEtx};
    stream.write(header.data(), header.size());
    if (!payload.empty()) {
        stream.write(payload.data(), payload.size());
    }
    stream.write(trailer.data(), trailer.size());
}

void readExact(ByteStream& stream, uint8_t* data, std::size_t size) {
    EmptyReadBudget budget;
    for (std::size_t got = 0; got < size;) {
        got += budget.count(stream.read(data + got, size - got));
    }
}

Frame readFrame(ByteStream& stream, EmptyPayload empty) {
    seekStartOfFrame(stream);

    std::array<uint8_t, kHeaderSize> header{kStx};
    readExact(stream, header.data() + 1, kHeaderSize - 1);
    auto type = static_cast<FrameType>(header[1]);
    std::size_t length = static_cast<std::size_t>(header[2]) | std::size_t{header[3]} << 8 |
                         std::size_t{header[4]} << 16 | std::size_t{header[5]} << 24;
    if (length == 0 && empty == EmptyPayload::Reject) {
        throw FrameError(std::string(frameTypeName(type)) + " frame without payload");
    }
    if (length > kMaxPayloadSize) {
        throw FrameError(std::string(frameTypeName(type)) + " frame announces " +
                         std::to_string(length) + " bytes");
    }

    Frame frame{type, readPayload(stream, length)};
    std::array<uint8_t, kTrailerSize> trailer{};
    readExact(stream, trailer.data(), trailer.size());

    if (trailer[1] != kEtx) {
        throw FrameError(std::string(frameTypeName(type)) + " frame without end byte");
    }
    if (xorOf(trailer, xorOf(frame.payload, xorOf(header))) != 0) {
        throw FrameError(std::string(frameTypeName(type)) + " frame with bad checksum");
    }
    return frame;
}

}  // namespace palvex

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ByteStream.h"
#include "FrameType.h"

namespace palvex {

// Frame layout: STX, type, 4-byte little-endian payload length, payload, checksum, ETX.
// The XOR of every byte of a frame, checksum included, is 0.
inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
inline constexpr std::size_t kLengthFieldSize = 4;
inline constexpr std::size_t kHeaderSize = 1 /*STX*/ + 1 /*type*/ + kLengthFieldSize;
inline constexpr std::size_t kTrailerSize = 1 /*checksum*/ + 1 /*ETX*/;
inline constexpr std::size_t kFrameOverhead = kHeaderSize + kTrailerSize;

// Largest payload accepted from the line. Far above the largest real frames (a measurement
// series with all its graphs, 4096-byte firmware chunks) and far below what a stray STX
// followed by noise would announce.
inline constexpr std::size_t kMaxPayloadSize = 8u * 1024 * 1024;

// The first read of a payload asks for at most this many bytes; later reads at most double
// the buffer, so the announced length is never allocated before its bytes arrive.
inline constexpr std::size_t kPayloadReadStep = 4096;

// Empty reads a single read of the frame layer may meet before it gives up.
inline constexpr int kEmptyReadBudget = 5;

struct Frame {
    FrameType type;
    std::vector<uint8_t> payload;
};

// The checksum byte that makes the XOR of the whole frame 0.
uint8_t frameChecksum(FrameType type, std::span<const uint8_t> payload);

std::vector<uint8_t> encodeFrame(FrameType type, std::span<const uint8_t> payload);

// Writes a frame as header, payload (when there is one) and trailer.
void sendFrame(ByteStream& stream, FrameType type, std::span<const uint8_t> payload);

// Fills `data` completely; every empty read uses one unit of a budget of kEmptyReadBudget.
// Throws TimeoutError when the budget runs out.
void readExact(ByteStream& stream, uint8_t* data, std::size_t size);

enum class EmptyPayload { Reject, Accept };

// Reads the next whole frame of any type, skipping line noise and lone ETX bytes before it.
// Replies always carry a reply code, so the PC rejects empty payloads; the device side
// accepts them (requests are often empty). Throws FrameError, TimeoutError or IoError.
Frame readFrame(ByteStream& stream, EmptyPayload empty = EmptyPayload::Reject);

}  // namespace palvex

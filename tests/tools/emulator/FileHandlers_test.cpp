/*
 * Drives the emulator's upload handlers through HandlerHarness: an upload is announced with its
 * length and CRC-32, sent as data chunks, then closed, and the reply to the end frame says whether
 * the received bytes matched the announcement.
 */
#include <gtest/gtest.h>

#include <string>

#include "HandlerHarness.h"

namespace palvex::emulator {
namespace {

// "123456789" is the check input of CRC-32 catalogues; its IEEE 802.3 CRC is 0xCBF43926.
constexpr const char* kCheckInput = "123456789";
constexpr uint32_t kCheckCrc = 0xCBF43926;
// zlib.crc32 of 4096 'x' followed by the check input, computed with Python.
constexpr uint32_t kLargestChunkCrc = 0x9B734CB7;

struct UploadCase {
    const char* name;
    int announcedLength;
    uint32_t announcedCrc;
    std::vector<std::string> chunks;
    uint8_t expectedEndCode;
};

TEST(FileHandlers, UploadEndAcceptsOnlyTheAnnouncedFile) {
    const std::string maxChunk(4096, 'x');
    const UploadCase cases[] = {
        {"whole file in two chunks", 9, kCheckCrc, {"1234", "56789"}, kAccepted},
        {"empty file has CRC 0", 0, 0, {}, kAccepted},
        {"largest chunk is taken", 4096 + 9, kLargestChunkCrc, {maxChunk, kCheckInput}, kAccepted},
        {"wrong CRC", 9, kCheckCrc ^ 1, {kCheckInput}, kRefused},
        {"chunk missing", 9, kCheckCrc, {"1234"}, kRefused},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh harness per row keeps an unfinished upload of one row out of the next.
        HandlerHarness device;
        UploadReq announced;
        announced.set_file(FILE_FWUPDATE);
        announced.set_len(row.announcedLength);
        announced.set_crc32(row.announcedCrc);
        ASSERT_EQ(device.send(FrameType::CmdUploadBegin, announced).code, kAccepted);
        for (const auto& chunk : row.chunks) {
            ASSERT_EQ(device.send(FrameType::CmdUploadData, chunk).code, kAccepted);
        }
        EXPECT_EQ(device.send(FrameType::CmdUploadEnd).code, row.expectedEndCode);
    }
}

TEST(FileHandlers, ChunkAboveLimitIsRefused) {
    HandlerHarness device;
    device.send(FrameType::CmdUploadBegin, UploadReq());
    // 4097 bytes, one more than the largest chunk the first test accepts, is refused; the reply to
    // the begin frame is not checked here.
    EXPECT_EQ(device.send(FrameType::CmdUploadData, std::string(4097, 'x')).code, kRefused);
}

}  // namespace
}  // namespace palvex::emulator

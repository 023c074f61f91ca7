// Firmware upload and log download.
#include <array>

#include "handlers.h"

namespace palvex::emulator {
namespace {

inline constexpr std::size_t kMaxUploadChunk = 4096;

// CRC-32 of IEEE 802.3 as zlib computes it (reflected polynomial 0xEDB88320, initial value
// and final XOR 0xFFFFFFFF).
uint32_t crc32(std::string_view data) {
    // The 256-entry table is built once, on the first call. An empty input gives 0, because the
    // initial value and the final XOR cancel.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < t.size(); ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

void addFileHandlers(HandlerTable& table) {
    // A new announcement replaces any session in progress and starts with no data.
    table[FrameType::CmdUploadBegin] = [](DeviceContext& device, std::span<const uint8_t> request) {
        auto announced = parseRequest<UploadReq>(request, device.codec);
        if (!announced) {
            return refuse();
        }
        device.upload = {std::move(*announced), {}};
        return accept();
    };
    table[FrameType::CmdUploadData] = [](DeviceContext& device, std::span<const uint8_t> request) {
        // Chunks are appended in arrival order. A chunk of exactly kMaxUploadChunk bytes is
        // accepted; one byte more is refused.
        if (!device.upload.announced || request.size() > kMaxUploadChunk) {
            return refuse();
        }
        device.upload.data.append(request.begin(), request.end());
        return accept();
    };
    // Accepted only when the data that arrived is the file that was announced.
    table[FrameType::CmdUploadEnd] = [](DeviceContext& device, std::span<const uint8_t>) {
        // The session is cleared whatever the outcome, so after a refused end the PC must announce
        // the file again before sending data.
        UploadSession upload = std::exchange(device.upload, {});
        bool whole = upload.announced &&
                     upload.data.size() == static_cast<std::size_t>(upload.announced->len()) &&
                     crc32(upload.data) == upload.announced->crc32();
        return whole ? accept() : refuse();
    };
    table[FrameType::CmdDownloadFile] = [](DeviceContext& device,
                                           std::span<const uint8_t> request) {
        auto wanted = parseRequest<DownloadReq>(request, device.codec);
        // Only the log file can be downloaded, and its whole content goes into a single reply
        // body.
        if (!wanted || wanted->file() != FILE_LOG) {
            return refuse();
        }
        DownloadResp response;
        response.set_data(device.store.logFile);
        return acceptMessage(response, device.codec);
    };
}

}  // namespace palvex::emulator

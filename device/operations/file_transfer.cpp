/*
 * Moves files between PC and device. uploadFirmware reads a bounded image and enters RW mode.
 * sendImage then announces the image's length and CRC-32, sends it in chunks and ends the upload,
 * writing progress percentages to the database. saveDeviceLog downloads the device log and writes
 * its text up to the first NUL byte.
 */
#include "file_transfer.h"

#include <zlib.h>

#include <fstream>
#include <vector>

#include "download/Database.h"
#include "download/firmware_progress.h"
#include "operations/bounded_file.h"
#include "link/diagnostics.h"

namespace palvex {
namespace {

uint32_t crc32Of(const std::vector<uint8_t>& bytes) {
    // zlib's CRC-32, seeded with crc32(0, Z_NULL, 0), the standard initial value.
    return static_cast<uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// Sends the image after RW mode has been entered; throws on every failure.
void sendImage(DeviceCommands& device, Database& db, const std::vector<uint8_t>& image) {
    FirmwareProgress progress(db, device.getSystemInfo().sernum());

    UploadReq announcement;
    announcement.set_file(FILE_FWUPDATE);
    announcement.set_len(static_cast<int32_t>(image.size()));
    announcement.set_crc32(crc32Of(image));
    device.uploadBegin(announcement);

    const uint64_t length = image.size();
    int64_t lastPercent = -1;
    for (std::size_t sent = 0; sent < image.size();) {
        // The last chunk is the remainder: a 10000-byte image goes as 4096, 4096 and 1808 bytes.
        const std::size_t n = std::min(kFirmwareChunkSize, image.size() - sent);
        if (uint8_t code = device.uploadData(std::span(image).subspan(sent, n)); code != 0) {
            throw RefusedError(FrameType::CmdUploadData, code);
        }
        sent += n;
        // Progress is written only when the whole percent changes; those chunks give 40, 81 and
        // 100.
        const int64_t percent = static_cast<int64_t>(sent * 100 / length);
        if (percent != lastPercent) {
            progress.set(percent);
            lastPercent = percent;
        }
    }
    // The device checks the CRC here: an image it refuses is not an update.
    if (uint8_t code = device.uploadEnd(); code != 0) {
        throw RefusedError(FrameType::CmdUploadEnd, code);
    }
}

}  // namespace

int32_t uploadFirmware(DeviceCommands& device, const std::string& databasePath,
                       const std::string& imagePath) {
    const std::vector<uint8_t> image =
        readFileUpTo(imagePath, kMaxFirmwareImageSize).value_or(std::vector<uint8_t>());
    if (image.empty()) {
        writeDiagnostic("Firmware image " + imagePath,
                        "missing, empty or larger than " + std::to_string(kMaxFirmwareImageSize) +
                            " bytes");
        return -1;
    }
    device.enterRwMode();
    try {
        Database db(databasePath);
        sendImage(device, db, image);
    } catch (const std::exception& e) {
        return failedWith(-1, "Firmware update failed", e);
    }
    device.leaveRwMode();
    return 1;
}

int32_t saveDeviceLog(DeviceCommands& device, const std::string& outputPath) {
    DownloadReq request;
    request.set_file(FILE_LOG);
    DownloadResp response;
    try {
        response = device.downloadFile(request);
    } catch (const RefusedError& e) {
        return failedWith(-1, "Query return code error", e);
    } catch (const ParseError& e) {
        return failedWith(-1, "Parse error", e);
    } catch (const LinkError& e) {
        return failedWith(-1, "Query error", e);
    }
    std::ofstream file(outputPath, std::ios::trunc);
    const std::string& data = response.data();
    // Only the text before the first NUL byte is written; without a NUL the whole data is.
    file << data.substr(0, data.find('\0')) << '\n';
    file.close();
    // close flushes the stream, so this check also catches a failed open or a failed final write.
    if (!file) {
        writeDiagnostic("Cannot write the device log to " + outputPath, "write failed");
        return -1;
    }
    return 0;
}

}  // namespace palvex

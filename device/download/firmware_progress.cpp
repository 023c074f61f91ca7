/*
 * Keeps one prepared update and reruns it for each percentage, matching the device row by serial
 * number.
 */
#include "firmware_progress.h"

#include <utility>

namespace palvex {

FirmwareProgress::FirmwareProgress(Database& db, std::string serialNumber)
    : m_update(db.prepare("update myomeeter set FW_progress = ? where regnr = ?")),
      m_serialNumber(std::move(serialNumber)) {}

void FirmwareProgress::set(int64_t percent) {
    m_update.bind(percent, m_serialNumber).run();
}

}  // namespace palvex

#pragma once

#include <cstdint>
#include <string>

#include "download/Database.h"

namespace palvex {

// The one writer of myomeeter.FW_progress: the percentage of a firmware image sent, published
// in the device's row (found by its serial number) for the program to show.
class FirmwareProgress {
public:
    FirmwareProgress(Database& db, std::string serialNumber);
    void set(int64_t percent);

private:
    Statement m_update;
    std::string m_serialNumber;
};

}  // namespace palvex

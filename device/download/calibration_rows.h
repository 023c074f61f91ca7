#pragma once

#include "download/Database.h"
#include "palvex.pb.h"

namespace palvex {

// The one writer of device_info: replaces its row with the device's calibration, power and
// temperature settings and warning thresholds, in one transaction.
void replaceDeviceInfo(Database& db, const Calibration& calibration, const Settings& settings,
                       const SystemControl& warnings);

// The one writer of calibration_info: replaces its row with a calibration run's result, in one
// transaction.
void replaceCalibrationInfo(Database& db, const CalibrationResult& result);

}  // namespace palvex

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "palvex.pb.h"
#include "palvexPC.pb.h"

namespace palvex::emulator {

using Milliseconds = std::chrono::milliseconds;

// How a calibration run started by the PC ends.
struct CalibrationRun {
    CalibrationResult result;  // sent with uid set to the value the start request carried
    Milliseconds delay{200};   // from the start request to the result frame
};

// How a test run started by the PC goes.
struct TestRun {
    int taps = 3;
    std::optional<Milliseconds> interval;  // between taps; the started profile's interval if unset
    bool withDecoderGraph = false;
};

// Everything the simulated device holds. Texts are UTF-8 here; the records keep any fields
// the schema does not know and every extension, so replies give them back unchanged.
struct Store {
    SystemInfo systemInfo;
    int window = 3;  // the screen shown; 3 is the home screen
    Settings settings;
    Calibration calibration;
    SystemControl systemControl;
    std::vector<Person> persons;
    std::vector<Pattern> patterns;
    std::optional<Protocol> protocol;
    std::vector<Measurement> measurements;
    std::string logFile;  // what a log download returns
    CalibrationRun calibrationRun;
    TestRun testRun;
};

// A device fresh from the factory: serial number PLV-000001, firmware 2.4.1, on its home
// screen, settings, calibration and system control at their schema defaults (set explicitly),
// no records.
Store defaultStore();

// The fixture document; keys it lacks keep the values of defaultStore(). Throws
// std::runtime_error (or nlohmann's exceptions) for a document that does not fit.
Store storeFromJson(const nlohmann::json& fixture);
nlohmann::json storeToJson(const Store& store);

Store loadStore(const std::string& path);
// Writes the fixture document; throws std::runtime_error when the file cannot be written.
void saveStore(const Store& store, const std::string& path);

}  // namespace palvex::emulator

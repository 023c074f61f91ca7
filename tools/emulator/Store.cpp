/*
 * Builds the emulated device's store and moves it to and from a JSON fixture document.
 * storeFromJson starts from defaultStore() and overwrites only the keys the fixture has: messages
 * go through messageFromJson, record lists are replaced whole, the log file travels as base64, and
 * the two run descriptions are read field by field. storeToJson writes every key back out.
 * loadStore and saveStore wrap these with file I/O and put the path into their errors.
 */
#include "Store.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/strutil.h>

#include <fstream>
#include <stdexcept>

#include "message_json.h"

namespace palvex::emulator {
namespace {

using google::protobuf::FieldDescriptor;

// Fills message from the fixture's value under key; an absent key leaves the message untouched.
template <class M>
void readMessage(const nlohmann::json& fixture, const char* key, M& message) {
    if (auto it = fixture.find(key); it != fixture.end()) {
        messageFromJson(*it, message);
    }
}

// A present key replaces the whole list, even with an empty array, while an absent key keeps the
// existing records; each element is parsed into a fresh default message appended at the end.
template <class M>
void readRecords(const nlohmann::json& fixture, const char* key, std::vector<M>& records) {
    if (auto it = fixture.find(key); it != fixture.end()) {
        records.clear();
        for (const auto& item : *it) {
            messageFromJson(item, records.emplace_back());
        }
    }
}

template <class M>
nlohmann::json recordsToJson(const std::vector<M>& records) {
    auto array = nlohmann::json::array();
    for (const M& record : records) {
        array.push_back(messageToJson(record));
    }
    return array;
}

std::string encodeBase64(const std::string& bytes) {
    std::string text;
    google::protobuf::Base64Escape(bytes, &text);
    return text;
}

// Invalid base64 throws; loadStore adds the fixture path to the message.
std::string decodeBase64(const std::string& text) {
    std::string bytes;
    if (!google::protobuf::Base64Unescape(text, &bytes)) {
        throw std::runtime_error("logFile is not base64");
    }
    return bytes;
}

// successful is read after result, so a top-level successful overrides the one inside result; a
// missing delayMs keeps the current delay, 200 ms from Store.h.
void readCalibrationRun(const nlohmann::json& json, CalibrationRun& run) {
    readMessage(json, "result", run.result);
    if (auto it = json.find("successful"); it != json.end()) {
        run.result.set_successful(it->get<bool>());
    }
    run.delay = Milliseconds(json.value("delayMs", run.delay.count()));
}

void readTestRun(const nlohmann::json& json, TestRun& run) {
    run.taps = json.value("taps", run.taps);
    // A null intervalMs is skipped like a missing one, so it keeps the interval the store already
    // had instead of clearing it.
    if (auto it = json.find("intervalMs"); it != json.end() && !it->is_null()) {
        run.interval = Milliseconds(it->get<long>());
    }
    run.withDecoderGraph = json.value("withDecoderGraph", run.withDecoderGraph);
}

// Sets every singular field that has a schema default to that default, so replies carry the
// values explicitly, as the device's do.
void setSchemaDefaults(google::protobuf::Message& message) {
    const auto* descriptor = message.GetDescriptor();
    const auto* reflection = message.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const auto* field = descriptor->field(i);
        // Repeated fields and fields without a schema default are left unset.
        if (field->is_repeated() || !field->has_default_value()) {
            continue;
        }
        switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                reflection->SetInt32(&message, field, field->default_value_int32());
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                reflection->SetUInt32(&message, field, field->default_value_uint32());
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                reflection->SetBool(&message, field, field->default_value_bool());
                break;
            default:
                break;  // the settings messages hold no other defaulted types
        }
    }
}

}  // namespace

Store defaultStore() {
    Store store;
    store.systemInfo.set_version(1);
    store.systemInfo.set_sernum("PLV-000001");
    store.systemInfo.set_swvers("2.4.1");
    store.systemInfo.set_ucvers("1.7");
    store.systemInfo.set_hwvers("3");
    store.systemInfo.set_btmac("00:11:22:33:44:55");
    store.systemInfo.set_mftime(1704067200);  // 2024-01-01
    store.systemInfo.set_battery(87);
    store.systemInfo.set_batteryvolt(3950);
    store.systemInfo.set_temperature(251);
    store.systemInfo.set_coil_temperature(262);
    // Setting the defaults makes those fields present, so has_ checks report them and
    // serialization includes them.
    setSchemaDefaults(store.settings);
    setSchemaDefaults(store.calibration);
    setSchemaDefaults(store.systemControl);
    // The calibration result template; its uid is replaced by each start request's uid before
    // sending.
    auto& result = store.calibrationRun.result;
    result.set_uid(2);
    result.set_successful(true);
    result.set_gcforce(296);
    result.set_gcforcem(888);
    result.set_g0(0);
    result.set_g1(250);
    result.set_gx0(0);
    result.set_gx1(250);
    result.set_gz0(0);
    result.set_gz1(250);
    result.set_coil_start_temp(220);
    return store;
}

Store storeFromJson(const nlohmann::json& fixture) {
    // Starting from defaultStore means a fixture needs only the keys it changes; an empty object
    // gives the factory device.
    Store store = defaultStore();
    readMessage(fixture, "systemInfo", store.systemInfo);
    // window must be a JSON number; nlohmann throws a type error otherwise.
    store.window = fixture.value("window", store.window);
    readMessage(fixture, "settings", store.settings);
    readMessage(fixture, "calibration", store.calibration);
    readMessage(fixture, "systemControl", store.systemControl);
    readRecords(fixture, "persons", store.persons);
    readRecords(fixture, "patterns", store.patterns);
    // A null protocol is treated like an absent one; emplace starts from an empty Protocol before
    // parsing into it.
    if (auto it = fixture.find("protocol"); it != fixture.end() && !it->is_null()) {
        messageFromJson(*it, store.protocol.emplace());
    }
    readRecords(fixture, "measurements", store.measurements);
    // logFile must be a JSON string; the decoded bytes replace the default empty log.
    if (auto it = fixture.find("logFile"); it != fixture.end()) {
        store.logFile = decodeBase64(it->get<std::string>());
    }
    if (auto it = fixture.find("calibrationRun"); it != fixture.end()) {
        readCalibrationRun(*it, store.calibrationRun);
    }
    if (auto it = fixture.find("testRun"); it != fixture.end()) {
        readTestRun(*it, store.testRun);
    }
    return store;
}

nlohmann::json storeToJson(const Store& store) {
    // intervalMs is written only when set, so an unset interval comes back absent and readTestRun
    // leaves it unset.
    nlohmann::json testRun{{"taps", store.testRun.taps},
                           {"withDecoderGraph", store.testRun.withDecoderGraph}};
    if (store.testRun.interval) {
        testRun["intervalMs"] = store.testRun.interval->count();
    }
    // protocol is written as null when there is none, which storeFromJson reads back as none;
    // successful is written both alone and inside result, and on reading the lone one wins.
    return {
        {"systemInfo", messageToJson(store.systemInfo)},
        {"window", store.window},
        {"settings", messageToJson(store.settings)},
        {"calibration", messageToJson(store.calibration)},
        {"systemControl", messageToJson(store.systemControl)},
        {"persons", recordsToJson(store.persons)},
        {"patterns", recordsToJson(store.patterns)},
        {"protocol", store.protocol ? messageToJson(*store.protocol) : nlohmann::json(nullptr)},
        {"measurements", recordsToJson(store.measurements)},
        {"logFile", encodeBase64(store.logFile)},
        {"calibrationRun",
         {{"successful", store.calibrationRun.result.successful()},
          {"result", messageToJson(store.calibrationRun.result)},
          {"delayMs", store.calibrationRun.delay.count()}}},
        {"testRun", testRun},
    };
}

Store loadStore(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read fixture " + path);
    }
    // Parse and structure errors, from nlohmann or storeFromJson, are rethrown as runtime_error
    // prefixed with the path; a file that cannot be opened fails earlier with its own message.
    try {
        return storeFromJson(nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        throw std::runtime_error("fixture " + path + ": " + e.what());
    }
}

void saveStore(const Store& store, const std::string& path) {
    // The open is not checked on its own: a stream that failed to open also fails the write, so
    // the flush check below throws for both.
    std::ofstream out(path);
    out << storeToJson(store).dump(2) << '\n';
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace palvex::emulator

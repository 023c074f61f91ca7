#pragma once

#include <google/protobuf/message.h>

#include <nlohmann/json.hpp>

namespace palvex::emulator {

// Key under which a record's JSON carries the fields the schema does not know (hex of their
// wire bytes), which protobuf's JSON mapping cannot express.
inline constexpr const char* kUnknownFieldsKey = "_unknown";

// Protobuf's JSON mapping with the schema's field names ("s2_lut_weight", extensions as
// "[address]", bytes as base64), plus kUnknownFieldsKey in every object that has unknown
// fields.
nlohmann::json messageToJson(const google::protobuf::Message& message);

// The inverse of messageToJson: fills `message` (cleared first). Throws std::runtime_error
// naming the message type when the JSON does not fit the schema.
void messageFromJson(const nlohmann::json& json, google::protobuf::Message& message);

}  // namespace palvex::emulator

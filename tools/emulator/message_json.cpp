/*
 * Converts protobuf messages to and from JSON, and keeps extensions and unknown fields through a
 * round trip that protobuf's own JSON mapping would drop. messageToJson prints with protobuf's
 * printer. attachExtras then walks the message and its JSON together and adds a "[full.name]" key
 * for each set extension and a hex string of the unknown-field wire bytes. messageFromJson
 * reverses this: stripExtras removes those keys from a copy so protobuf's parser accepts it, and
 * the parser fills the cleared message. restoreExtras then walks the original JSON to set the
 * extensions and unknown fields. forEachSubMessage is the shared recursion into nested message
 * fields for both directions.
 */
#include "message_json.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/strutil.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/json_util.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "hex.h"

namespace palvex::emulator {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Calls visit(sub-message, its JSON) for every set message-typed field that is not an
// extension. The JSON is taken mutable so that a key missing from it reads as null.
template <class M, class Visit>
void forEachSubMessage(M& message, nlohmann::json& json, Visit visit) {
    const Reflection* reflection = message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || field->is_extension()) {
            continue;
        }
        // The key is the descriptor's field name, the same name the printer emits under
        // preserve_proto_field_names, so each sub-message is paired with its own JSON object.
        auto& sub = json[field->name()];
        if (field->is_repeated()) {
            // Repeated elements pair with array position i, so the JSON array must keep the
            // message's element order.
            for (int i = 0; i < reflection->FieldSize(message, field); ++i) {
                // The const accessors serve the printing walk and the mutable ones serve the
                // restoring walk, so one template handles both.
                if constexpr (std::is_const_v<M>) {
                    visit(reflection->GetRepeatedMessage(message, field, i), sub[i]);
                } else {
                    visit(*reflection->MutableRepeatedMessage(&message, field, i), sub[i]);
                }
            }
        } else if constexpr (std::is_const_v<M>) {
            visit(reflection->GetMessage(message, field), sub);
        } else {
            visit(*reflection->MutableMessage(&message, field), sub);
        }
    }
}

// The JSON mapping of a singular scalar extension (64-bit integers as strings, bytes as
// base64). The schema's extensions are all singular scalars.
nlohmann::json extensionToJson(const Message& message, const FieldDescriptor& field) {
    const Reflection* reflection = message.GetReflection();
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return reflection->GetInt32(message, &field);
        case FieldDescriptor::CPPTYPE_UINT32:
            return reflection->GetUInt32(message, &field);
        case FieldDescriptor::CPPTYPE_INT64:
            // 64-bit values become decimal strings, as in protobuf's JSON mapping, so
            // 9007199254740993 keeps every digit instead of passing through a double.
            return std::to_string(reflection->GetInt64(message, &field));
        case FieldDescriptor::CPPTYPE_UINT64:
            return std::to_string(reflection->GetUInt64(message, &field));
        case FieldDescriptor::CPPTYPE_BOOL:
            return reflection->GetBool(message, &field);
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return reflection->GetDouble(message, &field);
        case FieldDescriptor::CPPTYPE_FLOAT:
            return reflection->GetFloat(message, &field);
        case FieldDescriptor::CPPTYPE_ENUM:
            // An enum is written by its value name, not by its number.
            return reflection->GetEnum(message, &field)->name();
        case FieldDescriptor::CPPTYPE_STRING:
            if (field.type() == FieldDescriptor::TYPE_BYTES) {
                std::string text;
                // Bytes go out as base64 text, the form extensionFromJson expects back.
                google::protobuf::Base64Escape(reflection->GetString(message, &field), &text);
                return text;
            }
            return reflection->GetString(message, &field);
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;
    }
    // A message-typed extension drops out of the switch and lands here.
    throw std::runtime_error("extension " + field.full_name() + " is not a singular scalar");
}

template <class T>
T jsonInteger(const nlohmann::json& value) {
    // Accepts both a quoted and a bare integer, so "42" and 42 both give 42; std::stoll throws on
    // non-numeric text or on values beyond int64.
    return value.is_string() ? static_cast<T>(std::stoll(value.get<std::string>()))
                             : value.get<T>();
}

void extensionFromJson(Message& message, const FieldDescriptor& field,
                       const nlohmann::json& value) {
    const Reflection* reflection = message.GetReflection();
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return reflection->SetInt32(&message, &field, jsonInteger<int32_t>(value));
        case FieldDescriptor::CPPTYPE_UINT32:
            return reflection->SetUInt32(&message, &field, jsonInteger<uint32_t>(value));
        case FieldDescriptor::CPPTYPE_INT64:
            return reflection->SetInt64(&message, &field, jsonInteger<int64_t>(value));
        case FieldDescriptor::CPPTYPE_UINT64:
            // Handled on its own because stoll cannot read values above INT64_MAX, while stoull
            // reads the full range, for example "18446744073709551615".
            return reflection->SetUInt64(
                &message, &field,
                value.is_string() ? std::stoull(value.get<std::string>()) : value.get<uint64_t>());
        case FieldDescriptor::CPPTYPE_BOOL:
            return reflection->SetBool(&message, &field, value.get<bool>());
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return reflection->SetDouble(&message, &field, value.get<double>());
        case FieldDescriptor::CPPTYPE_FLOAT:
            return reflection->SetFloat(&message, &field, value.get<float>());
        case FieldDescriptor::CPPTYPE_ENUM:
            // An enum name that the enum type does not define breaks out to the throw below.
            if (auto* item = field.enum_type()->FindValueByName(value.get<std::string>())) {
                return reflection->SetEnum(&message, &field, item);
            }
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            if (field.type() == FieldDescriptor::TYPE_BYTES) {
                std::string bytes;
                // Text that is not valid base64 breaks out to the throw below.
                if (google::protobuf::Base64Unescape(value.get<std::string>(), &bytes)) {
                    return reflection->SetString(&message, &field, bytes);
                }
                break;
            }
            return reflection->SetString(&message, &field, value.get<std::string>());
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;
    }
    // Reached for an unmatched enum name, undecodable base64 or a message-typed extension.
    throw std::runtime_error("bad value for extension " + field.full_name());
}

bool isExtensionKey(const std::string& key) {
    // At least three characters, so "[]" alone is not taken as an extension key; the text between
    // the brackets is the extension's full name.
    return key.size() > 2 && key.front() == '[' && key.back() == ']';
}

// Adds what protobuf's JSON printer leaves out: extensions and unknown fields.
void attachExtras(const Message& message, nlohmann::json& json) {
    const Reflection* reflection = message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        if (field->is_extension()) {
            // The full name goes in brackets, so extension pkg.ext becomes key "[pkg.ext]";
            // isExtensionKey later recognizes this shape.
            json["[" + field->full_name() + "]"] = extensionToJson(message, *field);
        }
    }
    const auto& unknown = reflection->GetUnknownFields(message);
    if (!unknown.empty()) {
        std::string bytes;
        // The unknown fields are re-encoded to wire bytes and stored as hex, so fromHex in
        // restoreExtras gives back the same bytes.
        unknown.SerializeToString(&bytes);
        json[kUnknownFieldsKey] = toHex(bytes);
    }
    // Recursion runs after this level's keys are added, so every nested object gets its own
    // extension and unknown-field keys.
    forEachSubMessage(message, json, attachExtras);
}

// Removes the keys attachExtras added, leaving what protobuf's JSON parser accepts.
void stripExtras(nlohmann::json& json) {
    if (json.is_object()) {
        // erase returns the next iterator, so the loop advances only when nothing is removed and
        // stays valid while deleting.
        for (auto it = json.begin(); it != json.end();) {
            it = it.key() == kUnknownFieldsKey || isExtensionKey(it.key()) ? json.erase(it)
                                                                           : std::next(it);
        }
    }
    // Recurses into both object values and array elements, because sub-messages of repeated fields
    // sit inside arrays.
    if (json.is_structured()) {
        for (auto& item : json) {
            stripExtras(item);
        }
    }
}

void restoreExtras(Message& message, nlohmann::json& json) {
    // Sub-messages with no matching object in the JSON (nulls, arrays) carry no extras.
    if (!json.is_object()) {
        return;
    }
    for (const auto& [key, value] : json.items()) {
        if (!isExtensionKey(key)) {
            continue;
        }
        // The brackets are stripped, so "[pkg.ext]" is looked up as "pkg.ext"; a name not found
        // makes the whole conversion throw.
        const FieldDescriptor* field =
            message.GetReflection()->FindKnownExtensionByName(key.substr(1, key.size() - 2));
        if (!field) {
            throw std::runtime_error("unknown extension " + key + " of " + message.GetTypeName());
        }
        extensionFromJson(message, *field, value);
    }
    if (auto it = json.find(kUnknownFieldsKey); it != json.end()) {
        // The hex string is decoded back to wire bytes and parsed into the message's unknown-field
        // set.
        message.GetReflection()->MutableUnknownFields(&message)->ParseFromString(
            fromHex(it->get<std::string>()));
    }
    // Runs on the mutable copy, because operator[] in forEachSubMessage may insert null entries.
    forEachSubMessage(message, json, restoreExtras);
}

}  // namespace

nlohmann::json messageToJson(const Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    // Schema field names are kept so that the keys match the descriptor names forEachSubMessage
    // looks up.
    options.preserve_proto_field_names = true;
    std::string text;
    auto status = google::protobuf::util::MessageToJsonString(message, &text, options);
    if (!status.ok()) {
        throw std::runtime_error(message.GetTypeName() + " to JSON: " + status.ToString());
    }
    // Parsed into nlohmann::json so that attachExtras can add keys that the printer has no way to
    // emit.
    auto json = nlohmann::json::parse(text);
    attachExtras(message, json);
    return json;
}

void messageFromJson(const nlohmann::json& json, Message& message) {
    // Copied because the input is const and stripExtras edits in place.
    nlohmann::json known = json;
    stripExtras(known);
    // Cleared so the result holds only what this JSON describes, with nothing left from earlier
    // contents.
    message.Clear();
    auto status = google::protobuf::util::JsonStringToMessage(known.dump(), &message);
    if (!status.ok()) {
        throw std::runtime_error("not a valid " + message.GetTypeName() + ": " + status.ToString());
    }
    // The original JSON, with its extras still present, is what restoreExtras needs. It is copied
    // again because that walk may insert keys.
    nlohmann::json extras = json;
    restoreExtras(message, extras);
}

}  // namespace palvex::emulator

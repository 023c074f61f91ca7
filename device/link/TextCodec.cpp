/*
 * Converts text between UTF-8 and a configured code page through two iconv descriptors opened once
 * per codec, one per direction. convert drives iconv in a loop, appends each converted chunk and
 * puts a replacement in place of each sequence iconv rejects, so a conversion always runs to the
 * end of its input. forEachString walks a protobuf message by reflection and rewrites its set
 * string fields, recursing into sub-messages; the message-level calls convert whole messages in
 * place this way.
 */
#include "TextCodec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <stdexcept>
#include <vector>

namespace palvex {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Bytes of the UTF-8 character at `s`: a whole well-formed character that the target code
// page lacks is replaced once; a malformed byte is replaced on its own.
std::size_t utf8CharacterLength(const char* s, std::size_t left) {
    auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte decides the claimed length: 0xF0 and above claims 4, 0xE0 and above 3, 0xC0
    // and above 2, anything lower 1; for example 0xC3 claims 2.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the input counts as one malformed byte.
    if (length > left) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Every continuation byte must have the form 10xxxxxx; for 0xC3 followed by 0x41 only the
        // 0xC3 is skipped, and 0x41 is converted on the next pass.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

// Runs iconv over the whole input; on a byte sequence it cannot convert it emits
// `replacement` and skips one input byte (one character on the UTF-8 side).
std::string convert(iconv_t cd, std::string_view in, std::string_view replacement,
                    bool inputIsUtf8) {
    std::string out;
    // Four output bytes per input byte plus slack; should that still be too small, iconv stops
    // with E2BIG and the loop carries on with a fresh buffer.
    std::vector<char> buffer(in.size() * 4 + 16);
    auto* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    // Resets the shift state, because the same descriptor is reused by every call.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Whatever iconv produced before stopping is kept, whether it stopped on success, E2BIG or
        // an error.
        out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: skip the offending character.
        out.append(replacement);
        // On the device side a character is a single byte, so exactly one byte is skipped.
        std::size_t skip = inputIsUtf8 ? utf8CharacterLength(src, srcLeft) : 1;
        src += skip;
        srcLeft -= skip;
    }
    return out;
}

void forEachString(Message& message, const std::function<std::string(const std::string&)>& f) {
    const Reflection* reflection = message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    // ListFields returns only fields that are set, so unset fields stay unset.
    reflection->ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        // Only TYPE_STRING is converted; bytes fields have their own type and are passed over.
        if (field->type() == FieldDescriptor::TYPE_STRING) {
            if (field->is_repeated()) {
                for (int i = 0; i < reflection->FieldSize(message, field); ++i) {
                    reflection->SetRepeatedString(
                        &message, field, i, f(reflection->GetRepeatedString(message, field, i)));
                }
            } else {
                reflection->SetString(&message, field, f(reflection->GetString(message, field)));
            }
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int i = 0; i < reflection->FieldSize(message, field); ++i) {
                    forEachString(*reflection->MutableRepeatedMessage(&message, field, i), f);
                }
            } else {
                forEachString(*reflection->MutableMessage(&message, field), f);
            }
        }
    }
}

}  // namespace

// Both descriptors are opened before the check; if one fails, the other is closed before throwing,
// since no destructor runs after a constructor throws.
TextCodec::TextCodec(const std::string& codePage)
    : m_codePage(codePage),
      m_toDevice(iconv_open(codePage.c_str(), "UTF-8")),
      m_fromDevice(iconv_open("UTF-8", codePage.c_str())) {
    if (m_toDevice == reinterpret_cast<iconv_t>(-1) ||
        m_fromDevice == reinterpret_cast<iconv_t>(-1)) {
        if (m_toDevice != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_toDevice);
        if (m_fromDevice != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_fromDevice);
        throw std::invalid_argument("unknown code page " + codePage);
    }
}

TextCodec::~TextCodec() {
    iconv_close(m_toDevice);
    iconv_close(m_fromDevice);
}

std::string TextCodec::toDevice(std::string_view utf8) const {
    return convert(m_toDevice, utf8, "?", true);
}

std::string TextCodec::fromDevice(std::string_view deviceText) const {
    return convert(m_fromDevice, deviceText, kReplacementUtf8, false);
}

void TextCodec::messageToDevice(Message& message) const {
    forEachString(message, [this](const std::string& s) { return toDevice(s); });
}

void TextCodec::messageFromDevice(Message& message) const {
    forEachString(message, [this](const std::string& s) { return fromDevice(s); });
}

}  // namespace palvex

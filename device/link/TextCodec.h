#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace palvex {

// Converts texts between UTF-8 (everything above the link) and the device's 8-bit code page
// (what travels in messages). Bytes without a mapping become U+FFFD on the way in and
// characters the code page lacks become '?' on the way out, so no text ever fails a call.
class TextCodec {
public:
    static constexpr const char* kDefaultCodePage = "WINDOWS-1252";

    // Throws std::invalid_argument for a code page iconv does not know.
    explicit TextCodec(const std::string& codePage = kDefaultCodePage);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    std::string toDevice(std::string_view utf8) const;
    std::string fromDevice(std::string_view deviceText) const;

    // Every string field of the message, its sub-messages and its set extensions, converted
    // in place. Bytes fields and fields unknown to the schema are left untouched.
    void messageToDevice(google::protobuf::Message& message) const;
    void messageFromDevice(google::protobuf::Message& message) const;

    const std::string& codePage() const { return m_codePage; }

private:
    std::string m_codePage;
    iconv_t m_toDevice;
    iconv_t m_fromDevice;
};

}  // namespace palvex

#pragma once

#include <exception>
#include <string_view>

namespace palvex {

// Where the library's diagnostic lines go: one line per failure, for the host's log, never
// shown to the user. Standard error unless the host installs a sink.
using DiagnosticSink = void (*)(void* context, const char* line);

// Installs `sink` with its `context`; a null sink restores standard error. Meant to be set
// once before any device is used: the sink is shared by every device object.
void setDiagnosticSink(DiagnosticSink sink, void* context) noexcept;

// Writes one line "`where`: `what`" (without its line break) to the sink.
void writeDiagnostic(std::string_view where, std::string_view what) noexcept;

// Writes "`where`: `failure`'s text" and returns `code`: the one way a caught failure becomes
// a result, so that the reason always reaches the log.
template <class Result>
Result failedWith(Result code, std::string_view where, const std::exception& failure) noexcept {
    writeDiagnostic(where, failure.what());
    return code;
}

// Keeps protobuf's complaint about invalid UTF-8 in string fields out of the log while it
// lives. Device texts travel in an 8-bit code page inside string fields, so that complaint
// is expected for every message with a non-ASCII text. The host's own protobuf log handler
// is restored at the end and receives everything else meanwhile.
class QuietCodePageTextComplaints {
public:
    QuietCodePageTextComplaints();
    ~QuietCodePageTextComplaints();
    QuietCodePageTextComplaints(const QuietCodePageTextComplaints&) = delete;
    QuietCodePageTextComplaints& operator=(const QuietCodePageTextComplaints&) = delete;
};

}  // namespace palvex

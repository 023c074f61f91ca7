#include "diagnostics.h"

#include <google/protobuf/stubs/logging.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace palvex {
namespace {

DiagnosticSink g_sink = nullptr;
void* g_sinkContext = nullptr;

// The handler that was installed before the first quiet scope began; null means protobuf's
// logging was switched off, so nothing is passed on.
google::protobuf::LogHandler* g_hostHandler = nullptr;
int g_quietScopes = 0;
// Protobuf's handler is one per process while device objects may live on several threads.
std::mutex g_quietMutex;

void dropCodePageTextComplaints(google::protobuf::LogLevel level, const char* file, int line,
                                const std::string& message) {
    if (message.find("invalid UTF-8") != std::string::npos) {
        return;
    }
    if (g_hostHandler != nullptr) {
        g_hostHandler(level, file, line, message);
    }
}

}  // namespace

void setDiagnosticSink(DiagnosticSink sink, void* context) noexcept {
    g_sink = sink;
    g_sinkContext = context;
}

void writeDiagnostic(std::string_view where, std::string_view what) noexcept {
    try {
        std::string line;
        line.reserve(where.size() + 2 + what.size());
        line.append(where).append(": ").append(what);
        if (g_sink != nullptr) {
            g_sink(g_sinkContext, line.c_str());
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    } catch (...) {
        // Out of memory while formatting: the line is lost, the call's result still stands.
    }
}

QuietCodePageTextComplaints::QuietCodePageTextComplaints() {
    std::lock_guard lock(g_quietMutex);
    if (g_quietScopes++ == 0) {
        g_hostHandler = google::protobuf::SetLogHandler(&dropCodePageTextComplaints);
    }
}

QuietCodePageTextComplaints::~QuietCodePageTextComplaints() {
    std::lock_guard lock(g_quietMutex);
    if (--g_quietScopes == 0) {
        google::protobuf::SetLogHandler(g_hostHandler);
    }
}

}  // namespace palvex

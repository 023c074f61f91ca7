// The library's diagnostics leave the host's process as they found it: lines go to the sink
// the host chose, and protobuf's log handler is only borrowed while the library parses.
#include "diagnostics.h"

#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TextCodec.h"
#include "palvex.pb.h"

namespace palvex {
namespace {

std::vector<std::string> g_hostLog;

void hostHandler(google::protobuf::LogLevel, const char*, int, const std::string& message) {
    g_hostLog.push_back(message);
}

// Installs the capturing host handler for one test and puts the previous one back.
class HostProtobufLog {
public:
    HostProtobufLog() : m_previous(google::protobuf::SetLogHandler(&hostHandler)) {
        g_hostLog.clear();
    }
    ~HostProtobufLog() { google::protobuf::SetLogHandler(m_previous); }
    // The handler installed now, left in place.
    static google::protobuf::LogHandler* current() {
        google::protobuf::LogHandler* handler = google::protobuf::SetLogHandler(nullptr);
        google::protobuf::SetLogHandler(handler);
        return handler;
    }

private:
    google::protobuf::LogHandler* m_previous;
};

bool logged(const std::string& part) {
    for (const std::string& line : g_hostLog) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A person whose first name is code-page text, as it travels on the line.
std::string personOnWire() {
    TextCodec codec;
    Person person;
    person.set_uid(1);
    person.set_fname(codec.toDevice("J\xC3\xBCri"));
    return person.SerializeAsString();
}

TEST(Diagnostics, CodePageComplaintsAreQuietOnlyInsideTheScope) {
    HostProtobufLog host;
    const std::string bytes = personOnWire();
    EXPECT_EQ(HostProtobufLog::current(), &hostHandler) << "a codec replaced the host's handler";
    EXPECT_TRUE(logged("UTF-8")) << "serializing code-page text raised no complaint to hide";
    g_hostLog.clear();
    {
        QuietCodePageTextComplaints quiet;
        QuietCodePageTextComplaints nested;
        Person parsed;
        ASSERT_TRUE(parsed.ParseFromString(bytes));
        GOOGLE_LOG(WARNING) << "another complaint";
    }
    EXPECT_FALSE(logged("UTF-8"));
    EXPECT_TRUE(logged("another complaint")) << "the host's handler lost a message";
    EXPECT_EQ(HostProtobufLog::current(), &hostHandler);

    Person parsed;
    ASSERT_TRUE(parsed.ParseFromString(bytes));
    EXPECT_TRUE(logged("UTF-8")) << "the complaint is still hidden after the scope";
}

TEST(Diagnostics, LinesGoToTheHostsSinkUntilItIsRemoved) {
    std::vector<std::string> lines;
    setDiagnosticSink(
        [](void* context, const char* line) {
            static_cast<std::vector<std::string>*>(context)->push_back(line);
        },
        &lines);
    EXPECT_EQ(failedWith(-2, "Pattern 7", std::runtime_error("refused with code 1")), -2);
    setDiagnosticSink(nullptr, nullptr);
    testing::internal::CaptureStderr();
    writeDiagnostic("Person 8", "time-out");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Person 8: time-out\n");
    EXPECT_EQ(lines, std::vector<std::string>{"Pattern 7: refused with code 1"});
}

}  // namespace
}  // namespace palvex

// Arbitrary line bytes into the frame reader, and every frame it accepts into the message
// parsers the PC uses for replies, with the texts converted as the link converts them.
#include <google/protobuf/stubs/logging.h>

#include <cstring>
#include <vector>

#include "DeviceLink.h"
#include "errors.h"
#include "frame.h"
#include "palvex.pb.h"
#include "palvexPC.pb.h"

namespace {

class FuzzStream : public palvex::ByteStream {
public:
    FuzzStream(const uint8_t* data, std::size_t size) : m_data(data), m_left(size) {}
    std::size_t read(uint8_t* out, std::size_t size) override {
        // The first input byte decides how the line chops its bytes into reads.
        std::size_t n = std::min({size, m_left, m_chunk});
        std::memcpy(out, m_data, n);
        m_data += n;
        m_left -= n;
        return n;
    }
    void write(const uint8_t*, std::size_t) override {}
    void setChunk(std::size_t chunk) { m_chunk = chunk == 0 ? 1 : chunk; }

private:
    const uint8_t* m_data;
    std::size_t m_left;
    std::size_t m_chunk = 1;
};

template <class M>
void parse(const palvex::Reply& reply, const palvex::TextCodec& codec) {
    M message;
    if (message.ParseFromArray(reply.body().data(), static_cast<int>(reply.body().size()))) {
        codec.messageFromDevice(message);
        message.SerializeAsString();
    }
}

const palvex::TextCodec& codec() {
    static const palvex::TextCodec instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // After the codec (which may install a handler of its own): protobuf's complaint about
    // every malformed message would otherwise fill the log by the million and slow the run.
    codec();
    google::protobuf::SetLogHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    FuzzStream line(data + 1, size - 1);
    line.setChunk(data[0]);
    for (;;) {
        palvex::Frame frame;
        try {
            frame = palvex::readFrame(line);
        } catch (const palvex::TimeoutError&) {
            return 0;  // the line has run dry
        } catch (const palvex::FrameError&) {
            continue;
        }
        palvex::Reply reply{frame.type, frame.payload[0], frame.payload};
        parse<SystemInfo>(reply, codec());
        parse<Person>(reply, codec());
        parse<Pattern>(reply, codec());
        parse<Protocol>(reply, codec());
        parse<Measurement>(reply, codec());
        parse<MeasurementList>(reply, codec());
        parse<Settings>(reply, codec());
        parse<CalibrationResult>(reply, codec());
        parse<Result>(reply, codec());
    }
}

// Throughput of the frame layer and of graph unpacking, in bytes per second of wire data.
#include <benchmark/benchmark.h>

#include <cstring>

#include "frame.h"
#include "graph_unpack.h"
#include "operations/signal/zero_line.h"

namespace {

using palvex::FrameType;

// Replays one buffer endlessly, as a line that always has data.
class ReplayStream : public palvex::ByteStream {
public:
    explicit ReplayStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    std::size_t read(uint8_t* data, std::size_t size) override {
        // Copies no further than the end of the buffer, so a read that spans the end comes back
        // short; with 10 bytes at position 8, a request for 5 bytes gets 2.
        std::size_t n = std::min(size, m_bytes.size() - m_at);
        std::memcpy(data, m_bytes.data() + m_at, n);
        // The modulo sends the position back to the front after the last byte and keeps m_at below
        // the buffer size.
        m_at = (m_at + n) % m_bytes.size();
        return n;
    }
    void write(const uint8_t*, std::size_t) override {}

private:
    std::vector<uint8_t> m_bytes;
    std::size_t m_at = 0;
};

std::vector<uint8_t> payloadOf(std::size_t size) {
    std::vector<uint8_t> payload(size);
    for (std::size_t i = 0; i < size; ++i) {
        // A repeating byte pattern, cut to 8 bits, so each run sees the same data.
        payload[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    return payload;
}

void BM_EncodeFrame(benchmark::State& state) {
    auto payload = payloadOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(palvex::encodeFrame(FrameType::CmdGetMeasurement, payload));
    }
    // Counts the payload size per iteration, whatever encodeFrame adds around it.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeFrame)->Arg(64)->Arg(4096)->Arg(256 * 1024);

void BM_ReadFrame(benchmark::State& state) {
    auto payload = payloadOf(static_cast<std::size_t>(state.range(0)));
    // Each readFrame in the loop draws from one encoded frame, which is replayed from its start
    // once its end is reached.
    ReplayStream line(palvex::encodeFrame(FrameType::CmdGetMeasurement, payload));
    for (auto _ : state) {
        benchmark::DoNotOptimize(palvex::readFrame(line));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFrame)->Arg(64)->Arg(4096)->Arg(256 * 1024);

// One tap's graph: 1280 samples in 1920 bytes.
void BM_UnpackGraph(benchmark::State& state) {
    auto packed = payloadOf(1920);
    for (auto _ : state) {
        // The zero-line step is timed together with the unpacking, on the freshly unpacked samples
        // of each iteration.
        auto samples = palvex::unpackGraph(packed, palvex::SampleSign::Signed);
        palvex::signal::subtractZeroLine(samples);
        benchmark::DoNotOptimize(samples);
    }
    // Throughput is per packed byte: 1920 bytes for 1280 samples is 1920 * 8 / 1280 = 12 bits per
    // sample.
    state.SetBytesProcessed(state.iterations() * 1920);
}
BENCHMARK(BM_UnpackGraph);

}  // namespace

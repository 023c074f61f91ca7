#pragma once

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <span>
#include <vector>

#include "ByteStream.h"

namespace palvex::test {

using Bytes = std::vector<uint8_t>;

// An in-memory ByteStream: each queued chunk is what one read returns (an empty chunk is a
// read that timed out); when nothing is queued every read times out. Everything written is
// kept, never drained.
class ScriptedStream : public ByteStream {
public:
    void queue(const Bytes& chunk) { m_chunks.push_back(chunk); }
    void queueTimeout() { m_chunks.emplace_back(); }
    // The bytes cut into chunks at the given offsets.
    void queueSplit(const Bytes& bytes, std::initializer_list<std::size_t> cuts) {
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            queue(Bytes(bytes.begin() + from, bytes.begin() + cut));
            from = cut;
        }
        queue(Bytes(bytes.begin() + from, bytes.end()));
    }

    std::size_t read(uint8_t* data, std::size_t size) override {
        ++m_reads;
        m_largestRead = std::max(m_largestRead, size);
        if (m_chunks.empty()) {
            return 0;
        }
        Bytes& chunk = m_chunks.front();
        std::size_t n = std::min(size, chunk.size());
        std::copy_n(chunk.begin(), n, data);
        chunk.erase(chunk.begin(), chunk.begin() + static_cast<long>(n));
        if (chunk.empty() || n == 0) {
            m_chunks.pop_front();
        }
        return n;
    }

    void write(const uint8_t* data, std::size_t size) override {
        m_written.insert(m_written.end(), data, data + size);
        ++m_writes;
    }

    const Bytes& written() const { return m_written; }
    int writes() const { return m_writes; }
    int reads() const { return m_reads; }
    // The most bytes one read has asked for.
    std::size_t largestRead() const { return m_largestRead; }
    bool drained() const { return m_chunks.empty(); }

private:
    std::deque<Bytes> m_chunks;
    Bytes m_written;
    int m_writes = 0;
    int m_reads = 0;
    std::size_t m_largestRead = 0;
};

}  // namespace palvex::test

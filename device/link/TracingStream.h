#pragma once

#include <cstdio>
#include <memory>

#include "ByteStream.h"

namespace palvex {

// Passes every read and write through and writes it as hex to `out`, one line per call:
// the one place where the bytes of every transport are traced.
class TracingStream final : public ByteStream {
public:
    TracingStream(std::unique_ptr<ByteStream> inner, std::FILE* out)
        : m_inner(std::move(inner)), m_out(out) {}

    std::size_t read(uint8_t* data, std::size_t size) override {
        std::size_t n = m_inner->read(data, size);
        trace("rx", data, n);
        return n;
    }
    void write(const uint8_t* data, std::size_t size) override {
        trace("tx", data, size);
        m_inner->write(data, size);
    }

    // The port, traced to standard error when the PALVEX_TRACE environment variable is set.
    static std::unique_ptr<ByteStream> wrapIfRequested(std::unique_ptr<ByteStream> port);

private:
    void trace(const char* direction, const uint8_t* data, std::size_t size);

    std::unique_ptr<ByteStream> m_inner;
    std::FILE* m_out;
};

}  // namespace palvex

/*
 * Prints each traced call as a single hex line, and decides from the environment whether a port
 * gets wrapped.
 */
#include "TracingStream.h"

#include <cstdlib>

namespace palvex {

void TracingStream::trace(const char* direction, const uint8_t* data, std::size_t size) {
    std::fprintf(m_out, "palvex %s", direction);
    // An empty read shows as "(time-out)" instead of bytes.
    if (size == 0) {
        std::fputs(" (time-out)", m_out);
    }
    for (std::size_t i = 0; i < size; ++i) {
        std::fprintf(m_out, " %02x", data[i]);
    }
    std::fputc('\n', m_out);
}

std::unique_ptr<ByteStream> TracingStream::wrapIfRequested(std::unique_ptr<ByteStream> port) {
    // Only the variable's presence is checked.
    if (std::getenv("PALVEX_TRACE") == nullptr) {
        return port;
    }
    return std::make_unique<TracingStream>(std::move(port), stderr);
}

}  // namespace palvex

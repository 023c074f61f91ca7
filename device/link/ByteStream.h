#pragma once

#include <cstddef>
#include <cstdint>

namespace palvex {

// A byte pipe to the device: the serial port, or a test's scripted fake.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Reads up to `size` bytes within the stream's read time-out. Returns the count read,
    // 0 when nothing arrived in time. Throws IoError when the read itself fails.
    virtual std::size_t read(uint8_t* data, std::size_t size) = 0;

    // Writes every byte or throws: IoError on failure, TimeoutError when the line does not
    // take them within the write time-out.
    virtual void write(const uint8_t* data, std::size_t size) = 0;
};

}  // namespace palvex

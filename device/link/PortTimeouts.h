#pragma once

#include <chrono>
#include <cstddef>

namespace palvex {

using Milliseconds = std::chrono::milliseconds;

// Read and write time-outs of the serial port. The defaults are the line settings the device
// is specified with; tests shrink them so that silence costs milliseconds.
struct PortTimeouts {
    // Once a byte has arrived, a pause longer than this ends the read with what came.
    Milliseconds readInterval{50};
    // A read of n bytes that gets nothing waits readTotalConstant + n * readTotalPerByte ...
    Milliseconds readTotalPerByte{50};
    Milliseconds readTotalConstant{2500};
    // ... counting at most this many bytes, so a huge read on a silent line still returns
    // within seconds instead of hours.
    std::size_t readTotalMaxCountedBytes{64};
    Milliseconds writeTotalPerByte{10};
    Milliseconds writeTotalConstant{500};

    Milliseconds readTotal(std::size_t bytes) const {
        std::size_t counted = bytes < readTotalMaxCountedBytes ? bytes : readTotalMaxCountedBytes;
        return readTotalConstant + readTotalPerByte * static_cast<long>(counted);
    }
    Milliseconds writeTotal(std::size_t bytes) const {
        return writeTotalConstant + writeTotalPerByte * static_cast<long>(bytes);
    }

    // Every figure divided by the same factor: keeps the proportions of the real line.
    static PortTimeouts scaledDown(long divisor) {
        PortTimeouts t;
        t.readInterval /= divisor;
        t.readTotalPerByte /= divisor;
        t.readTotalConstant /= divisor;
        t.writeTotalPerByte /= divisor;
        t.writeTotalConstant /= divisor;
        return t;
    }
};

}  // namespace palvex

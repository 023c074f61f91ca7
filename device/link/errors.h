#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "FrameType.h"

namespace palvex {

// Failures of the serial link. Each kind is one the callers must tell apart: the exported
// functions turn them into their documented result codes.
class LinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device stayed silent until the read budget ran out.
class TimeoutError : public LinkError {
public:
    using LinkError::LinkError;
};

// The operating system refused a read, a write or the opening of the port.
class IoError : public LinkError {
public:
    using LinkError::LinkError;
};

// Bytes arrived but did not form a valid frame: zero or oversized length, bad end byte,
// bad checksum.
class FrameError : public LinkError {
public:
    using LinkError::LinkError;
};

// The device answered with a non-zero reply code.
class RefusedError : public LinkError {
public:
    RefusedError(FrameType type, uint8_t code)
        : LinkError(std::string(frameTypeName(type)) + " refused with code " +
                    std::to_string(code)),
          m_type(type),
          m_code(code) {}
    FrameType type() const { return m_type; }
    uint8_t code() const { return m_code; }

private:
    FrameType m_type;
    uint8_t m_code;
};

// A reply body that is not the expected message (or lacks a required field), or a message
// that cannot be sent because a required field is not set.
class ParseError : public LinkError {
public:
    using LinkError::LinkError;
};

}  // namespace palvex

#pragma once

namespace palvex {

// Log kinds, combined as a bit set: bit n is the kind of ordinal n.
enum TMyLogType : unsigned {
    mlApp = 1u << 0,
    mlData = 1u << 1,
    mlRead = 1u << 2,
    mlVQPlus = 1u << 3,
    mlDebug = 1u << 4,
};
using TMyLogTypes = unsigned;

// Message types: the box shown to the user, or none for mmNth.
enum TMyMsgType { mmInf, mmWrn, mmErr, mmNth };

}  // namespace palvex

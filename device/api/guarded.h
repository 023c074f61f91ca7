#pragma once

#include <exception>

#include "Device.h"
#include "link/diagnostics.h"
#include "palvex/device.h"

namespace palvex {

inline Device* deviceOf(PalvexDeviceHandle handle) {
    return reinterpret_cast<Device*>(handle);
}
inline PalvexDeviceHandle handleOf(Device* device) {
    return reinterpret_cast<PalvexDeviceHandle>(device);
}

// A uid passed across the interface as two 32-bit halves, low half first.
inline uint64_t joinUid(uint32_t low, uint32_t high) {
    return uint64_t{high} << 32 | low;
}

// One diagnostic line to the host's sink; the user never sees these.
inline void reportFailure(const char* call, const char* what) noexcept {
    writeDiagnostic(call, what);
}

// Runs an export's body on a valid handle. Nothing escapes: a null handle or any exception
// gives the export's failure value, and the exception's text goes to the diagnostic sink.
template <class Result, class Body>
Result guarded(const char* call, PalvexDeviceHandle handle, Result onFailure,
               Body&& body) noexcept {
    if (handle == nullptr) {
        return onFailure;
    }
    try {
        return body(*deviceOf(handle));
    } catch (const std::exception& e) {
        reportFailure(call, e.what());
    } catch (...) {
        reportFailure(call, "unknown error");
    }
    return onFailure;
}

// The result codes shared by the exports that tell link failures apart:
// -1 no (valid) reply, -2 refused, -3 the reply does not parse.
int32_t linkFailureCode(const std::exception& failure) noexcept;

}  // namespace palvex

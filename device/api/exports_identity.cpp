// Creation, deletion and the identity and state queries of the device object.
#include <new>

#include "guarded.h"
#include "link/errors.h"

namespace palvex {

// Picks the code by the exception's dynamic type, so subclasses of RefusedError or ParseError map
// the same way; any other exception, a plain LinkError included, gives -1.
int32_t linkFailureCode(const std::exception& failure) noexcept {
    if (dynamic_cast<const RefusedError*>(&failure)) {
        return -2;
    }
    if (dynamic_cast<const ParseError*>(&failure)) {
        return -3;
    }
    return -1;
}

}  // namespace palvex

using namespace palvex;

namespace {

// Runs a query whose failures are told apart by code; the failure is logged all the same.
template <class Body>
int32_t withLinkCodes(const char* call, PalvexDeviceHandle handle, Body&& body) noexcept {
    // Only LinkError is caught here, reported and turned into its code; any other exception passes
    // on to guarded, which reports it and gives -1, as a null handle also does.
    return guarded(call, handle, int32_t{-1}, [&](Device& device) -> int32_t {
        try {
            return body(device);
        } catch (const LinkError& e) {
            reportFailure(call, e.what());
            return linkFailureCode(e);
        }
    });
}

}  // namespace

extern "C" {

void PalvexDeviceSetLogSink(PalvexDeviceLogSink sink, void* context) {
    setDiagnosticSink(sink, context);
}

// A null port name fails at once with no diagnostic line; a null database path is passed on as an
// empty string.
PalvexDeviceHandle NewPalvexDevice(const char* portName, const char* databasePath) {
    if (portName == nullptr) {
        return nullptr;
    }
    try {
        return handleOf(new Device(portName, databasePath ? databasePath : ""));
    } catch (const std::exception& e) {
        reportFailure("NewPalvexDevice", e.what());
    } catch (...) {
        reportFailure("NewPalvexDevice", "unknown error");
    }
    // Reached only after one of the catches, so a failed construction writes two diagnostic lines:
    // the cause, then this general one.
    reportFailure("NewPalvexDevice", "Error initializing connection!");
    return nullptr;
}

// Not guarded; after this call the handle must not be passed to any export again.
void DeletePalvexDevice(PalvexDeviceHandle device) {
    delete deviceOf(device);
}

// Returns 1 on success and 0 on a null handle or any exception; a null code page is passed as an
// empty string.
int32_t PalvexDeviceSetCodePage(PalvexDeviceHandle device, const char* codePage) {
    return guarded(__func__, device, int32_t{0}, [&](Device& d) {
        d.link().setCodePage(codePage ? codePage : "");
        return int32_t{1};
    });
}

const char* PalvexDeviceGetDeviceSerial(PalvexDeviceHandle device) {
    return guarded(__func__, device, "",
                   [](Device& d) { return d.keepText(d.commands().getSystemInfo().sernum()); });
}

const char* PalvexDeviceGetDeviceFWVersion(PalvexDeviceHandle device) {
    return guarded(__func__, device, "",
                   [](Device& d) { return d.keepText(d.commands().getSystemInfo().swvers()); });
}

int32_t PalvexDeviceHasDeviceBluetooth(PalvexDeviceHandle device) {
    return withLinkCodes(__func__, device, [](Device& d) -> int32_t {
        SystemInfo info = d.commands().getSystemInfo();
        // -4 when the reported system info version differs from kSystemInfoVersion; this check
        // comes before the Bluetooth fields are read.
        if (info.version() != DeviceCommands::kSystemInfoVersion) {
            return -4;
        }
        // 1 only when hardware info is present and the Bluetooth address is non-empty.
        return info.has_hwvers() && !info.btmac().empty() ? 1 : 0;
    });
}

int32_t PalvexDeviceGetDeviceWindow(PalvexDeviceHandle device) {
    return guarded(__func__, device, int32_t{-1},
                   [](Device& d) -> int32_t { return d.commands().getDeviceWindow(); });
}

int32_t PalvexDeviceRW(PalvexDeviceHandle device) {
    // Any nonzero rwBegin reply gives -2, the same code as a refused link, so a caller cannot tell
    // the two apart.
    return withLinkCodes(__func__, device,
                         [](Device& d) -> int32_t { return d.commands().rwBegin() == 0 ? 1 : -2; });
}

const char* PalvexDeviceGetProtocolOperator(PalvexDeviceHandle device) {
    return guarded(__func__, device, "",
                   [](Device& d) { return d.keepText(d.commands().getProtocol().operator_()); });
}

const char* PalvexDeviceGetLastEmptyPersonName(PalvexDeviceHandle device) {
    // An unset name reads as an empty string.
    return guarded(__func__, device, "",
                   [](Device& d) { return d.keepText(d.lastEmptyPersonName.value_or("")); });
}

}  // extern "C"

// Protocol upload from the database and the protocol's flags.
#include <ctime>

#include "guarded.h"
#include "operations/protocol_upload.h"

using namespace palvex;

extern "C" {

// The protocol uid is joined from two halves, low first, and any nonzero flag allows adding
// persons. Failure gives 0, while the other two exports here give -1 and -2.
int32_t PalvexDeviceUploadProtocol(PalvexDeviceHandle device, uint32_t protocolLow,
                                   uint32_t protocolHigh, int32_t allowAddingPersons) {
    return guarded(__func__, device, int32_t{0}, [&](Device& d) {
        return uploadProtocol(d.commands(), d.databasePath(), joinUid(protocolLow, protocolHigh),
                              allowAddingPersons != 0, std::time(nullptr));
    });
}

// Only the joined protocol uid is sent; no database path is needed.
int32_t PalvexDeviceCopyEmptyProtocol(PalvexDeviceHandle device, uint32_t protocolLow,
                                      uint32_t protocolHigh) {
    return guarded(__func__, device, int32_t{-1}, [&](Device& d) {
        return copyEmptyProtocol(d.commands(), joinUid(protocolLow, protocolHigh));
    });
}

// Any nonzero value means allow.
int32_t PalvexDeviceSetProtocolAddUser(PalvexDeviceHandle device, int32_t allow) {
    return guarded(__func__, device, int32_t{-2},
                   [&](Device& d) { return setProtocolAddUser(d.commands(), allow != 0); });
}

}  // extern "C"

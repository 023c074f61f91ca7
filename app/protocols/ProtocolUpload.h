#pragma once

#include <QString>

#include <functional>

#include "device_steps.h"

namespace palvex {

class DeviceConnection;
class ProtocolBuilder;

// How an upload ended.
enum class UploadOutcome {
    Uploaded,         // the device accepted the protocol; a new empty one is started
    MissingOperator,  // told; the operator field should get the focus
    NothingToUpload,  // no subjects or no patterns (told)
    NotUploaded,      // the device was missing, busy or refused, or the user cancelled (told)
};

// The answer to the question about results on the device not yet downloaded.
enum class UploadWarningChoice { Download, Upload, Cancel };

// What the upload needs from the program: the device object (the connection
// window in the program), the question about undownloaded results, and the
// download, which returns whether every result reached the database.
struct UploadHooks {
    DeviceObtainer obtain;
    std::function<UploadWarningChoice()> askWarning;
    std::function<bool()> download;
};

// Sends a prepared protocol to the device: operator, subjects and patterns are
// checked first; then the device must show its home screen and say whether it
// holds results not yet downloaded (the upload would deactivate them). The
// protocol is marked uploaded only after the device accepted it; a refused or
// abandoned upload leaves it as it was, ready to be sent again.
class ProtocolUpload {
public:
    static constexpr const char* kNotSpecified = "Not specified";

    ProtocolUpload(DeviceConnection& device, UploadHooks hooks);

    UploadOutcome Upload(ProtocolBuilder& builder);

private:
    // The device steps; true when the device accepted the protocol.
    bool send(qint64 protocolKey);

    DeviceConnection& device_;
    UploadHooks hooks_;
};

}  // namespace palvex

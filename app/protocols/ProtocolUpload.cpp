/*
 * Uploads a protocol under preparation to the device. Upload first checks the builder: an operator
 * name other than kNotSpecified, at least one subject and one pattern. It then has the builder
 * write the name, address and operator, and calls send for the device steps. send waits for the
 * home screen, asks about results not yet downloaded, and lets the hooks cancel, go on or download
 * first. Only after the device accepts is the protocol marked uploaded, the address and operator
 * stored as last used, and a new protocol started.
 */
#include "ProtocolUpload.h"

#include <QObject>

#include "DeviceConnection.h"
#include "ProtocolBuilder.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// "Data upload failed", with the reason when the user needs one to act.
void tellNotUploaded(const QString& reason = QString()) {
    // Every failed upload is logged as a warning with this text; a reason is appended after a
    // blank line only when one is given.
    QString text = QObject::tr("Data upload failed");
    if (!reason.isEmpty()) {
        text += QLatin1String("\n\n") + reason;
    }
    LogMessage(text, mlApp, mmWrn);
}

}  // namespace

ProtocolUpload::ProtocolUpload(DeviceConnection& device, UploadHooks hooks)
    : device_(device), hooks_(std::move(hooks)) {}

UploadOutcome ProtocolUpload::Upload(ProtocolBuilder& builder) {
    const QString operatorName = builder.Operator().trimmed();
    // An empty name or the placeholder kNotSpecified counts as missing, so the caller can put the
    // focus on the operator field.
    if (operatorName.isEmpty() || operatorName == QLatin1String(kNotSpecified)) {
        LogMessage(QObject::tr("Before uploading, enter the Operator's name below in the window."),
                   mlApp, mmInf);
        return UploadOutcome::MissingOperator;
    }
    // The trimmed name goes back into the builder, so NameForUpload writes the name without
    // surrounding spaces.
    builder.SetOperator(operatorName);
    if (builder.Subjects().empty()) {
        LogMessage(QObject::tr("No subjects included. Measuring set can\u00B4t be uploaded."),
                   mlApp, mmInf);
        return UploadOutcome::NothingToUpload;
    }
    if (builder.Patterns().empty()) {
        LogMessage(QObject::tr("No patterns included. Measuring set can\u00B4t be uploaded."),
                   mlApp, mmInf);
        return UploadOutcome::NothingToUpload;
    }
    // The protocol row must hold the name, address and operator before the device library reads it
    // by key.
    if (!builder.NameForUpload()) {
        tellNotUploaded();
        return UploadOutcome::NotUploaded;
    }
    const bool accepted = send(builder.Key());
    // The device is released after every send, whether the device accepted the protocol or not.
    device_.Release();
    if (!accepted) {
        return UploadOutcome::NotUploaded;
    }
    // Marking, remembering the last address and operator, and Clear happen only on acceptance; any
    // failure above returns first and leaves the protocol unchanged.
    builder.MarkUploaded();
    WriteSetting(keys::uitweaks::LastUsedLocation, builder.Place());
    WriteSetting(keys::uitweaks::LastUsedOperator, operatorName);
    builder.Clear();
    return UploadOutcome::Uploaded;
}

bool ProtocolUpload::send(qint64 protocolKey) {
    DeviceLibrary& library = device_.Library();
    DeviceHandle device = hooks_.obtain();
    if (device == 0 || !WaitForHomeScreen(library, device)) {
        tellNotUploaded();
        return false;
    }
    // A negative count means the device gave no answer; zero means there is nothing to lose, so no
    // question is asked.
    const int active = library.CheckActiveMeasurements(device);
    if (active < 0) {
        // An upload deactivates undownloaded results; without an answer it may not risk them.
        tellNotUploaded(
            QObject::tr("The Device did not tell whether it holds results not yet downloaded, so "
                        "the Measurement set was not uploaded. Please check the connection and "
                        "try again."));
        return false;
    }
    if (active > 0) {
        switch (hooks_.askWarning()) {
            case UploadWarningChoice::Cancel:
                tellNotUploaded();
                return false;
            case UploadWarningChoice::Upload:
                break;
            case UploadWarningChoice::Download:
                if (!hooks_.download()) {
                    tellNotUploaded(
                        QObject::tr("The active results were not all downloaded, so the "
                                    "Measurement set was not uploaded: the upload would "
                                    "deactivate them on the Device."));
                    return false;
                }
                break;
        }
    }
    // The device is obtained again after the question and any download, and checked for 0 again
    // before the upload.
    device = hooks_.obtain();
    // The setting is read as an integer, so "1" enables adding persons on the device and an empty
    // or non-numeric value disables it.
    const bool enableAddPerson =
        ReadSetting(keys::protocol::EnableAddPerson).trimmed().toInt() != 0;
    // A result below 1 from UploadProtocol counts as a refusal.
    if (device == 0 || library.UploadProtocol(device, protocolKey, enableAddPerson) < 1) {
        tellNotUploaded();
        return false;
    }
    return true;
}

}  // namespace palvex

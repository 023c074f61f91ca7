#pragma once

#include <functional>

#include "DeviceLibrary.h"
#include "measuring_set_store.h"

namespace palvex {

class DeviceConnection;

// How a download run by the onboard edition ended.
enum class OnboardDownload {
    Cancelled,   // nothing downloaded, or the user closed the window
    Downloaded,  // every result is in the database
    Incomplete,  // the user stopped with results missing
};

// What the onboard work needs from windows; tests give scripted answers.
struct OnboardPrompts {
    // The device holds results not downloaded yet: true when the user chose to
    // download them first (the upload follows), false for Cancel.
    std::function<bool()> downloadFirst;
    // Runs the download window for the device's measuring set.
    std::function<OnboardDownload()> download;
};

// The onboard edition's work without its window: the measuring set carried out
// now (the newest one not uploaded yet), its upload into the device and the
// download of the results. Every outcome is told through the message sink.
class OnboardSession {
public:
    enum class UploadOutcome {
        NotStarted,  // a check failed; the user was told why
        Cancelled,   // the user stopped it; nothing was sent
        Uploaded,    // the device accepted the measuring set
        Failed,      // the device did not take it; the set stays unfinished
    };

    OnboardSession(DeviceConnection& device, OnboardPrompts prompts);

    // Reads the newest measuring set whose upload time is empty (none: key 0).
    void LoadCurrentSet();
    const MeasuringSet& CurrentSet() const { return set_; }
    // The set's operator, or "Not Specified".
    QString OperatorText() const;

    // "Upload Measurement Set".
    UploadOutcome Upload();
    // "Download Results": true when every result was downloaded.
    bool DownloadResults();
    // The checks before a download or a test: the database is open and the
    // device answers; the device object, or 0 after telling the user why not.
    DeviceHandle ReadyDevice();

    // "Database ... does not exist." for the configured database.
    static QString MissingDatabaseText();

private:
    DeviceConnection& device_;
    OnboardPrompts prompts_;
    MeasuringSet set_;
};

}  // namespace palvex

#pragma once

#include <QString>

#include <optional>

// What the update service offers and what the program makes of it: a desktop
// program or a device firmware update, or none. No network, no settings here.
namespace palvex {

// The reply of the update service (the fields the program reads).
struct UpgradeReply {
    QString message;        // notice for the user
    QString version;        // newest desktop program version
    QString url;            // the desktop package on the FTP server
    QString upgradeInfo;    // what is new in that version ("<br>" = line break)
    QString fwVersion;      // newest firmware version
    QString fwFile;         // the firmware image on the FTP server
    QString fwUpgradeInfo;  // what is new in that firmware
    QString server;         // FTP host (may carry ":port")
    QString userName;       // FTP user
    QString key;            // FTP password
};

enum class UpdateKind { Software, Firmware };

// "SW" or "FW", as DownloadedSWorFW stores the kind.
QString KindCode(UpdateKind kind);

// An update the program offers to download or to install.
struct PendingUpdate {
    UpdateKind kind = UpdateKind::Software;
    QString remoteFile;
    QString host;
    QString user;
    QString password;
    QString offeredVersion;
    QString info;
    QString currentVersion;
    QString recommendation;
    QString header;
    QString title;
    QString localFile;  // "PalvexSetup.exe" or "fwupdate.img"
};

// The desktop program's offer, with its texts.
PendingUpdate SoftwareOffer(const QString& offeredVersion, const QString& info,
                            const QString& programVersion);
// The firmware's offer for the device with this serial number, with its texts.
PendingUpdate FirmwareOffer(const QString& offeredVersion, const QString& info,
                            const QString& deviceVersion, const QString& serial);

// What the check knows besides the reply.
struct CheckContext {
    QString programVersion;
    QString deviceFwVersion;  // empty without a device
    QString serial;
    QString downloadedSetupVersion;  // DownloadedSetupVersion
    QString downloadedKind;          // DownloadedSWorFW
};

struct UpdateDecision {
    std::optional<PendingUpdate> pending;  // an update to offer
    QString result;                        // the version the check ends on
    bool noticeDownloaded = false;         // look again at a downloaded update
};

// The desktop program is looked at first; a newer one is offered and the check
// ends there. When the offered desktop version is not newer than the running
// one (equal, older or blank), the device firmware is looked at: a newer one is
// offered. A version already downloaded is not offered again.
UpdateDecision DecideUpdate(const UpgradeReply& reply, const CheckContext& context);

// A downloaded update waiting to be installed (from the settings), or nullopt.
// deviceFwVersion is nullopt without a device object.
std::optional<PendingUpdate> DownloadedUpdate(const CheckContext& context,
                                              const QString& upgradeInfo, bool deviceExists);

// The name of the local file of this update: the local file's base name, "-",
// the offered version and the suffix of the remote file (the local file's
// suffix when the remote file has none), so that each version has a file of its
// own. Characters that do not belong in a file name are left out.
QString DownloadFileName(const PendingUpdate& update);

}  // namespace palvex

/*
 * Turns the service's reply and what is known locally into update offers. DecideUpdate prefers a
 * newer desktop version over firmware and returns the pending offer, the version to report and
 * whether a downloaded update should be looked at. DownloadedUpdate rebuilds an offer from the
 * settings after a download, and DownloadFileName names the saved file. SoftwareOffer and
 * FirmwareOffer fill the fixed texts and local file names, and takeServer adds the server details.
 */
#include "update_offer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include "update_version.h"

namespace palvex {
namespace {

// Translates under a fixed context, since these free functions have no QObject of their own.
QString tr(const char* text) {
    return QCoreApplication::translate("palvex::UpdateOffer", text);
}

// Keeps letters, digits, dots, dashes and underscores; never a path separator.
QString fileNamePart(const QString& text) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString part = text.trimmed();
    part.remove(unsafe);
    // Leading dots are stripped as well. Example: " ../1.2 " loses the slash to give "..1.2", then
    // its dots to give "1.2".
    while (part.startsWith(QLatin1Char('.'))) {
        part.remove(0, 1);
    }
    return part;
}

}  // namespace

QString KindCode(UpdateKind kind) {
    return kind == UpdateKind::Software ? QStringLiteral("SW") : QStringLiteral("FW");
}

PendingUpdate SoftwareOffer(const QString& offeredVersion, const QString& info,
                            const QString& programVersion) {
    PendingUpdate update;
    update.kind = UpdateKind::Software;
    update.offeredVersion = offeredVersion.trimmed();
    update.info = info.trimmed();
    update.currentVersion = programVersion;
    update.recommendation =
        tr("It is strongly recommended to update the Palvex Desktop Software as soon as "
           "possible!");
    update.header = tr("Device software update available!");
    update.title = tr("Software update");
    update.localFile = QStringLiteral("PalvexSetup.exe");
    return update;
}

PendingUpdate FirmwareOffer(const QString& offeredVersion, const QString& info,
                            const QString& deviceVersion, const QString& serial) {
    PendingUpdate update;
    update.kind = UpdateKind::Firmware;
    update.offeredVersion = offeredVersion.trimmed();
    update.info = info.trimmed();
    update.currentVersion = deviceVersion;
    update.recommendation = tr("Update device software as soon as possible!");
    update.header = tr("Software update for the PalvexPRO device SN %s is available!")
                        .replace(QLatin1String("%s"), serial);
    update.title = tr("Device software update");
    update.localFile = QStringLiteral("fwupdate.img");
    return update;
}

namespace {

void takeServer(PendingUpdate& update, const UpgradeReply& reply, const QString& remoteFile) {
    update.remoteFile = remoteFile.trimmed();
    update.host = reply.server.trimmed();
    update.user = reply.userName;
    update.password = reply.key;
}

}  // namespace

// Example: program 1.0, reply version 1.2, not yet downloaded, gives a software offer with result
// 1.2. Program 1.2, reply 1.2, device 3.0.1 and fwVersion 3.1 give a firmware offer with result
// 3.1. A comparison that fails (nullopt) counts as equal, so it makes no offer.
UpdateDecision DecideUpdate(const UpgradeReply& reply, const CheckContext& context) {
    UpdateDecision decision;
    const QString offered = reply.version.trimmed();
    decision.result = offered;

    // A blank offered version counts as the running one.
    const QString desktop = offered.isEmpty() ? context.programVersion : offered;
    const bool desktopNewer = CompareVersions(context.programVersion, desktop).value_or(0) < 0;
    if (desktopNewer) {
        // A version already downloaded makes no new offer. The decision still returns here, so
        // firmware is not considered while a newer desktop version exists.
        if (offered != context.downloadedSetupVersion) {
            PendingUpdate update =
                SoftwareOffer(offered, reply.upgradeInfo, context.programVersion);
            takeServer(update, reply, reply.url);
            decision.pending = update;
        }
        return decision;
    }

    const QString device = context.deviceFwVersion.trimmed();
    const QString firmware = reply.fwVersion.trimmed();
    decision.result = device;
    // A device version under four characters, none included, skips the firmware offer, and so does
    // firmware whose version is already downloaded.
    if (device.size() >= 4 && firmware != context.downloadedSetupVersion) {
        const QString offeredFirmware = firmware.isEmpty() ? device : firmware;
        if (CompareVersions(device, offeredFirmware).value_or(0) < 0) {
            PendingUpdate update =
                FirmwareOffer(firmware, reply.fwUpgradeInfo, device, context.serial);
            takeServer(update, reply, reply.fwFile);
            decision.pending = update;
            decision.result = firmware;
            return decision;
        }
    }
    // The device firmware is known and differs from the reply's, yet no offer was made, so the
    // caller should look for a downloaded update.
    if (device.size() > 3 && device != firmware) {
        decision.noticeDownloaded = true;
    }
    if (context.downloadedKind == QLatin1String("FW")) {
        decision.result = firmware;
    }
    return decision;
}

std::optional<PendingUpdate> DownloadedUpdate(const CheckContext& context,
                                              const QString& upgradeInfo, bool deviceExists) {
    const QString downloaded = context.downloadedSetupVersion.trimmed();
    if (downloaded.isEmpty()) {
        return std::nullopt;
    }
    // Software comes first when the downloaded kind is "SW" and differs from the running program.
    // Firmware needs an existing device whose version differs.
    if (downloaded != context.programVersion && context.downloadedKind == QLatin1String("SW")) {
        return SoftwareOffer(downloaded, upgradeInfo, context.programVersion);
    }
    if (deviceExists && downloaded != context.deviceFwVersion.trimmed() &&
        context.downloadedKind == QLatin1String("FW")) {
        return FirmwareOffer(downloaded, upgradeInfo, context.deviceFwVersion, context.serial);
    }
    return std::nullopt;
}

// Example: localFile fwupdate.img, a remote file ending in .bin and version 3.1 give
// fwupdate-3.1.bin. No remote suffix and a blank version give fwupdate-unknown.img.
QString DownloadFileName(const PendingUpdate& update) {
    const QFileInfo local(update.localFile);
    QString suffix = fileNamePart(QFileInfo(update.remoteFile).suffix());
    if (suffix.isEmpty()) {
        suffix = local.suffix();
    }
    QString version = fileNamePart(update.offeredVersion);
    if (version.isEmpty()) {
        version = QStringLiteral("unknown");
    }
    return local.completeBaseName() + QLatin1Char('-') + version + QLatin1Char('.') + suffix;
}

}  // namespace palvex

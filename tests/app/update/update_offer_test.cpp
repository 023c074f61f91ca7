// The decision between a desktop update, a firmware update and none, from the
// service's reply, as a table: each row is named after the rule it checks.
#include <gtest/gtest.h>

#include "update_offer.h"
#include "update_version.h"

namespace palvex {
namespace {

// expected is the kind of update that should be pending, or nullopt for none. result is the
// version the decision reports: the offered version when one is taken or already downloaded,
// otherwise the current firmware version, which is "" when there is no device.
struct OfferCase {
    const char* name;
    const char* program;
    const char* device;  // the device's firmware version, "" without a device
    const char* offeredDesktop;
    const char* offeredFirmware;
    const char* downloaded;  // DownloadedSetupVersion
    const char* downloadedKind;
    std::optional<UpdateKind> expected;
    const char* result;
};

const OfferCase kCases[] = {
    {"same version offered: nothing", "5.0.0.261", "1.2.3", "5.0.0.261", "1.2.3", "", "",
     std::nullopt, "1.2.3"},
    {"newer desktop offered", "5.0.0.261", "1.2.3", "5.0.1.0", "1.2.3", "", "",
     UpdateKind::Software, "5.0.1.0"},
    {"empty reply: nothing", "5.0.0.261", "1.2.3", "", "", "", "", std::nullopt, "1.2.3"},
    {"empty reply without a device: nothing", "5.0.0.261", "", "", "", "", "", std::nullopt, ""},
    {"a build of 1000 or more does not carry into the release", "5.0.1.5", "1.2.3", "5.0.0.1500",
     "1.2.3", "", "", std::nullopt, "1.2.3"},
    {"a newer release beats a build of 1000 or more", "5.0.0.1500", "1.2.3", "5.0.1.0", "1.2.3", "",
     "", UpdateKind::Software, "5.0.1.0"},
    {"older desktop offered does not skip newer firmware", "5.0.1.0", "1.2.3", "5.0.0.9", "1.2.4",
     "", "", UpdateKind::Firmware, "1.2.4"},
    {"three-part firmware counts as four parts", "5.0.0.261", "1.2.3", "5.0.0.261", "1.2.3.0", "",
     "", std::nullopt, "1.2.3"},
    {"older firmware offered: nothing", "5.0.0.261", "1.2.4", "5.0.0.261", "1.2.3", "", "",
     std::nullopt, "1.2.4"},
    {"downloaded desktop version is not offered again", "5.0.0.261", "1.2.3", "5.0.1.0", "1.2.3",
     "5.0.1.0", "SW", std::nullopt, "5.0.1.0"},
    {"downloaded firmware is not offered again", "5.0.0.261", "1.2.3", "5.0.0.261", "1.2.4",
     "1.2.4", "FW", std::nullopt, "1.2.4"},
};

// Every row uses the same remote paths, server and serial. Only the versions and the downloaded
// record change, so each row's outcome depends on its version rule alone.
TEST(UpdateOffer, DecidesBetweenDesktopFirmwareAndNothing) {
    for (const OfferCase& row : kCases) {
        SCOPED_TRACE(row.name);
        UpgradeReply reply;
        reply.version = QString::fromLatin1(row.offeredDesktop);
        reply.fwVersion = QString::fromLatin1(row.offeredFirmware);
        reply.url = QStringLiteral("/palvex/setup.exe");
        reply.fwFile = QStringLiteral("/palvex/fw.img");
        reply.server = QStringLiteral("ftp.example.org");
        const CheckContext context{QString::fromLatin1(row.program),
                                   QString::fromLatin1(row.device), QStringLiteral("SN4711"),
                                   QString::fromLatin1(row.downloaded),
                                   QString::fromLatin1(row.downloadedKind)};
        const UpdateDecision decision = DecideUpdate(reply, context);
        EXPECT_EQ(decision.result, QString::fromLatin1(row.result));
        // Checks that a pending update exists exactly when one is expected, before it is
        // dereferenced below.
        ASSERT_EQ(decision.pending.has_value(), row.expected.has_value());
        if (!row.expected) {
            continue;
        }
        const PendingUpdate& pending = *decision.pending;
        EXPECT_EQ(pending.kind, *row.expected);
        EXPECT_EQ(pending.host, QStringLiteral("ftp.example.org"));
        // A software offer carries the program's version and the setup file name. A firmware offer
        // carries the device's version, a header with the serial and the image file name.
        if (pending.kind == UpdateKind::Software) {
            EXPECT_EQ(pending.remoteFile, QStringLiteral("/palvex/setup.exe"));
            EXPECT_EQ(pending.currentVersion, QString::fromLatin1(row.program));
            EXPECT_EQ(pending.header, QStringLiteral("Device software update available!"));
            EXPECT_EQ(pending.localFile, QStringLiteral("PalvexSetup.exe"));
        } else {
            EXPECT_EQ(pending.remoteFile, QStringLiteral("/palvex/fw.img"));
            EXPECT_EQ(pending.currentVersion, QString::fromLatin1(row.device));
            EXPECT_EQ(
                pending.header,
                QStringLiteral("Software update for the PalvexPRO device SN SN4711 is available!"));
            EXPECT_EQ(pending.localFile, QStringLiteral("fwupdate.img"));
        }
    }
}

// The result is -1, 0 or 1, or nullopt when a part is not a number or the string is empty. A
// missing part counts as zero, so 1.2.3 equals 1.2.3.0. A huge second part such as 1000000 never
// outweighs a larger first part.
TEST(UpdateOffer, ComparesVersionsPartByPart) {
    EXPECT_EQ(CompareVersions(QStringLiteral("5.0.0.261"), QStringLiteral("5.0.1.0")), -1);
    EXPECT_EQ(CompareVersions(QStringLiteral("5.0.1.5"), QStringLiteral("5.0.0.1500")), 1);
    EXPECT_EQ(CompareVersions(QStringLiteral("1.2.3"), QStringLiteral("1.2.3.0")), 0);
    EXPECT_EQ(CompareVersions(QStringLiteral("1.1000000.0.0"), QStringLiteral("2.0.0.0")), -1);
    EXPECT_EQ(CompareVersions(QStringLiteral("5.0.x"), QStringLiteral("5.0.1")), std::nullopt);
    EXPECT_EQ(CompareVersions(QString(), QStringLiteral("5.0.1")), std::nullopt);
}

// The extension comes from the remote file (.deb), with .exe when the remote file has none. Dots
// and slashes are dropped from the version, so "../../etc/x" becomes "etcx", and the name cannot
// climb out of the download folder. Firmware becomes fwupdate-<version>.img.
TEST(UpdateOffer, NamesEachVersionsFileApartAndNeverOutsideItsFolder) {
    PendingUpdate update = SoftwareOffer(QStringLiteral("5.0.1.0"), {}, QStringLiteral("5.0.0.0"));
    update.remoteFile = QStringLiteral("/pub/palvex_5.0.1.deb");
    EXPECT_EQ(DownloadFileName(update), QStringLiteral("PalvexSetup-5.0.1.0.deb"));
    update.remoteFile = QStringLiteral("/pub/setup");
    EXPECT_EQ(DownloadFileName(update), QStringLiteral("PalvexSetup-5.0.1.0.exe"));
    update.offeredVersion = QStringLiteral("../../etc/x");
    EXPECT_EQ(DownloadFileName(update), QStringLiteral("PalvexSetup-etcx.exe"));
    const PendingUpdate firmware = FirmwareOffer(QStringLiteral("1.2.4"), {}, {}, {});
    EXPECT_EQ(DownloadFileName(firmware), QStringLiteral("fwupdate-1.2.4.img"));
}

}  // namespace
}  // namespace palvex

// The update check's wiring in the windows, against the loopback stub of the
// update service and the FTP server: About's "Check for Updates", the status
// bar's download and "Start update", and Publications without internet.
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "DeviceMaintenance.h"
#include "FakeDeviceTest.h"
#include "FakePortEnumerator.h"
#include "TAboutBox.h"
#include "TMainForm.h"
#include "TfProgress.h"
#include "TfUpgradeInfo.h"
#include "UpdateCenter.h"
#include "update_servers.h"
#include "update_version.h"

namespace palvex {
namespace {

// Bounds each wait on a signal or condition in these window tests.
constexpr int kBudgetMs = 30000;

class UpdateWindows : public test::FakeDeviceTest {
protected:
    // The fake device reports firmware 1.2.3. The internet test address is blank, so the check
    // goes straight to the stub.
    void SetUp() override {
        test::FakeDeviceTest::SetUp();
        library_.SetText(QStringLiteral("GetDeviceFWVersion"), QStringLiteral("1.2.3"));
        // No internet test: the stub is the internet.
        WriteSetting(keys::update::InternetTestUrl, QString());
    }
    // A stub offering these versions, with the FTP server at ftpAddress.
    void serve(const QString& desktop, const QString& firmware,
               const QString& ftpAddress = QStringLiteral("127.0.0.1:1")) {
        // The version, firmware version and FTP address are filled into one reply. Message carries
        // surrounding spaces, and one test expects the saved notice to be "Welcome" without them.
        // The default FTP address is only there for tests that never download.
        const QString reply =
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                "<n:GetUpgradeResponse xmlns:n=\"urn:GetPalvexUpgradeWSDL\"><return>"
                "<Message> Welcome </Message><Version>%1</Version><URL>/PalvexSetup.exe</URL>"
                "<UpgradeInfo>Faster&lt;br&gt;Safer</UpgradeInfo><FWVersion>%2</FWVersion>"
                "<FWFile>/fw.img</FWFile><Server>%3</Server><UserName>palvex</UserName>"
                "<Key>secret</Key></return></n:GetUpgradeResponse></e:Body></e:Envelope>")
                .arg(desktop, firmware, ftpAddress);
        QFile file(folder_.filePath(QStringLiteral("reply.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as Latin-1 to match the encoding the reply declares.
        file.write(reply.toLatin1());
        file.close();
        stub_.emplace(QStringLiteral("update_stub.py"), test::StubReply(file.fileName()));
        WriteSetting(keys::update::ServiceUrl, QStringLiteral("http://%1/").arg(stub_->Address()));
    }
    // A file of the FTP server's folder with bytes that differ from place to place.
    QByteArray serveFile(const QString& name, int size) {
        // Byte i is i * 7 % 251; for example i = 1 gives 7 and i = 36 gives 252 % 251 = 1. The
        // pattern repeats every 251 bytes, a prime, so it never lines up with power-of-two blocks,
        // and a shifted or repeated block would change the file.
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>(i * 7 % 251);
        }
        QFile file(served_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return bytes;
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Clicks "Check for Updates" and waits for its end.
    void checkFromAbout(UpdateCenter& updates) {
        TAboutBox about(updates, &window_);
        QSignalSpy ended(&about, &TAboutBox::checkEnded);
        about.CheckButton()->click();
        EXPECT_TRUE(about.Busy());
        ASSERT_TRUE(ended.wait(kBudgetMs));
        EXPECT_FALSE(about.Busy());
    }

    QWidget window_;
    QTemporaryDir served_;
    std::optional<test::PythonServer> stub_;
};

TEST_F(UpdateWindows, CheckForUpdatesOpensTheOfferedDesktopUpdate) {
    serve(QStringLiteral("99.0.0.1"), QStringLiteral("1.2.3"));
    UpdateCenter updates(device_, obtain_, &window_);

    checkFromAbout(updates);

    ASSERT_TRUE(updates.Pending());
    EXPECT_EQ(updates.Pending()->kind, UpdateKind::Software);
    TfUpgradeInfo* offer = updates.Window();
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(offer->windowTitle(), QStringLiteral("Software update"));
    EXPECT_EQ(offer->HeaderText(), QStringLiteral("Device software update available!"));
    EXPECT_EQ(offer->InfoText(), QStringLiteral("Faster\nSafer"));
    EXPECT_EQ(offer->FirstButton()->text(), QStringLiteral("&Download"));
    EXPECT_EQ(updates.Button()->text(), QStringLiteral("Start download"));
    EXPECT_EQ(updates.PanelText(), QStringLiteral("Device software update available!"));
    EXPECT_EQ(ReadSetting(keys::uitweaks::CustomerWarning), QStringLiteral("Welcome"));
    EXPECT_TRUE(sink_.shown.isEmpty()) << sink_.shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(UpdateWindows, CheckForUpdatesSaysWhenThereIsNothingNew) {
    // Offering the program's own version and the device's own firmware leaves nothing pending, and
    // exactly one message is shown.
    serve(ProgramVersion(), QStringLiteral("1.2.3"));
    UpdateCenter updates(device_, obtain_, &window_);

    checkFromAbout(updates);

    EXPECT_FALSE(updates.Pending());
    EXPECT_EQ(sink_.shown,
              QStringList{QStringLiteral(
                  "No updates available. You have the latest Palvex Software and Firmware "
                  "version.")});
}

// The fourth constructor argument sets a 500 ms service time-out. With the flags this UpdateCheck
// passes, the failure ends with reached false and no message. The same failure reached through
// About's button is reported to the user.
TEST_F(UpdateWindows, ServiceDownIsSilentAtStartAndToldInAbout) {
    WriteSetting(keys::update::ServiceUrl,
                 QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedPort()));
    UpdateCenter updates(device_, obtain_, &window_, 500);

    std::optional<UpdateCenter::CheckResult> result;
    updates.UpdateCheck(QStringLiteral("SN7"), false, false,
                        [&result](const UpdateCenter::CheckResult& r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, kBudgetMs));
    EXPECT_FALSE(result->reached);
    EXPECT_TRUE(sink_.shown.isEmpty());

    checkFromAbout(updates);
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Palvex update service is unavailable. "
                                                      "Please check internet connection.")});
}

// Downloads the offered setup over the loopback FTP server, then tries to start it twice. The
// first start is refused by the system and the second one succeeds.
TEST_F(UpdateWindows, DownloadsThenStartsThePackageBeforeClosing) {
    const QByteArray package = serveFile(QStringLiteral("PalvexSetup.exe"), 200 * 1024);
    test::PythonServer ftp(QStringLiteral("ftp_server.py"), {served_.path()});
    serve(QStringLiteral("99.0.0.1"), QStringLiteral("1.2.3"), ftp.Address());
    // A part file of another version is never resumed into, and goes.
    QDir().mkpath(UpdateCenter::DownloadFolder());
    const QString leftover = QDir(UpdateCenter::DownloadFolder())
                                 .filePath(QStringLiteral("PalvexSetup-98.0.0.0.exe.part"));
    {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
    }
    // Shown so that the later checks can observe the window being hidden once the update starts.
    window_.show();
    UpdateCenter updates(device_, obtain_, &window_);
    QStringList started;
    bool startWorks = false;
    // Replaces the real package start, records each path and returns startWorks. This lets the
    // test act out the system refusing or accepting the package.
    updates.SetPackageStarter([&](const QString& path) {
        started << path;
        return startWorks;
    });
    checkFromAbout(updates);
    ASSERT_TRUE(updates.Window()->isVisible());

    QSignalSpy ended(&updates, &UpdateCenter::downloadEnded);
    updates.Window()->FirstButton()->click();
    ASSERT_TRUE(ended.wait(kBudgetMs));

    // downloadEnded carries true on success. On failure, whether the download was cancelled is
    // printed.
    ASSERT_TRUE(ended.at(0).at(0).toBool()) << updates.Downloads().Download().Cancelled();
    const QString downloaded =
        QDir(UpdateCenter::DownloadFolder()).filePath(QStringLiteral("PalvexSetup-99.0.0.1.exe"));
    EXPECT_EQ(read(downloaded), package);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(ReadSetting(keys::DownloadedSetupVersion), QStringLiteral("99.0.0.1"));
    EXPECT_EQ(ReadSetting(keys::DownloadedSWorFW), QStringLiteral("SW"));
    EXPECT_EQ(updates.Button()->text(), QStringLiteral("Start update"));
    // The notice opens the window in its install form.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.Window()->isVisible(); }, kBudgetMs));
    EXPECT_EQ(updates.Window()->FirstButton()->text(), QStringLiteral("&Update"));

    // The system refuses the package: the program stays.
    sink_.answers = {true};
    // The scripted answer confirms the question. The first start is refused, so the window stays
    // open and the downloaded version is kept.
    updates.Button()->click();
    EXPECT_EQ(started, QStringList{downloaded});
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(ReadSetting(keys::DownloadedSetupVersion), QStringLiteral("99.0.0.1"));

    // The start now succeeds: the window is hidden, and the downloaded version record is cleared
    // so that the package is not offered again.
    startWorks = true;
    sink_.answers = {true};
    updates.Button()->click();
    EXPECT_EQ(started.size(), 2);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(ReadSetting(keys::DownloadedSetupVersion), QString());
}

TEST_F(UpdateWindows, NewerFirmwareBesideAnOlderDesktopGoesToTheFirmwareWindow) {
    const QByteArray image = serveFile(QStringLiteral("fw.img"), 64 * 1024);
    test::PythonServer ftp(QStringLiteral("ftp_server.py"), {served_.path()});
    serve(QStringLiteral("0.0.0.1"), QStringLiteral("1.2.4"), ftp.Address());
    ASSERT_NE(device_.ObtainSilently(), 0u);
    UpdateCenter updates(device_, obtain_, &window_);
    std::optional<UpdateCenter::CheckResult> result;
    updates.UpdateCheck(QStringLiteral("SN7"), false, true,
                        [&result](const UpdateCenter::CheckResult& r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, kBudgetMs));

    ASSERT_TRUE(updates.Pending());
    EXPECT_EQ(updates.Pending()->kind, UpdateKind::Firmware);
    EXPECT_EQ(result->version, QStringLiteral("1.2.4"));
    EXPECT_EQ(updates.Window()->HeaderText(),
              QStringLiteral("Software update for the PalvexPRO device SN SN7 is available!"));
    QSignalSpy ended(&updates, &UpdateCenter::downloadEnded);
    updates.Button()->click();
    ASSERT_TRUE(ended.wait(kBudgetMs));
    ASSERT_TRUE(ended.at(0).at(0).toBool());
    EXPECT_EQ(ReadSetting(keys::DownloadedSWorFW), QStringLiteral("FW"));
    EXPECT_EQ(
        read(QDir(UpdateCenter::DownloadFolder()).filePath(QStringLiteral("fwupdate-1.2.4.img"))),
        image);

    // Once the image is downloaded, the button opens the firmware upload window as a child of
    // window_ and copies the image to its path. No question is asked, unlike the desktop start.
    updates.Button()->click();
    auto* firmwareWindow = window_.findChild<TfFwUpload*>();
    ASSERT_NE(firmwareWindow, nullptr);
    EXPECT_EQ(read(FirmwareUpdate::ImagePath()), image);
    EXPECT_TRUE(sink_.asked.isEmpty());  // no question about closing the program
}

class MainFormUpdates : public test::FakeDeviceTest {};

// The F3 and F2 shortcuts are checked first. An internet test against a closed port then makes
// Publications say the connection is unavailable. With a blank publications address the message
// comes at once, so it is asserted right after trigger without waiting.
TEST_F(MainFormUpdates, PublicationsWithoutInternetSaysSo) {
    WriteSetting(keys::update::InternetTestUrl,
                 QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedPort()));
    test::FakePortEnumerator ports;
    TMainForm form(device_, ports);
    auto* publications = form.findChild<QAction*>(QStringLiteral("acnPublications"));
    ASSERT_NE(publications, nullptr);
    EXPECT_EQ(publications->shortcut(), QKeySequence(Qt::Key_F3));
    auto* about = form.findChild<QAction*>(QStringLiteral("acnAbout"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F2));

    publications->trigger();

    ASSERT_TRUE(QTest::qWaitFor([this] { return !sink_.shown.isEmpty(); }, kBudgetMs));
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Internet connection is unavailable.")});

    // Without an address the command says so instead of testing anything.
    WriteSetting(keys::update::PublicationsUrl, QString());
    sink_.shown.clear();
    publications->trigger();
    ASSERT_EQ(sink_.shown.size(), 1);
    EXPECT_TRUE(sink_.shown.front().startsWith(QStringLiteral("No address is set")));
}

}  // namespace
}  // namespace palvex

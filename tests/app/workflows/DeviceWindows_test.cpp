// The maintenance windows end to end: the real library against palvex-emulator.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "DeviceConnection.h"
#include "DeviceRuns.h"
#include "EmulatorProcess.h"
#include "PalvexDeviceLibrary.h"
#include "RecordingSink.h"
#include "TMyBase.h"
#include "TfProgress.h"
#include "TfTestMeasurementPage.h"
#include "database_choice.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// Upper bound in milliseconds for each wait on a transfer, tap or calibration signal, so a stalled
// emulator fails the test instead of hanging it.
constexpr int transferBudgetMs = 60000;

// Each test gets its own temporary folder, a fresh database file and a new emulator process built
// from a newly generated fixture. Members are built in declaration order, so library_ exists
// before device_ takes it, and device_ exists before obtain_ captures this.
class DeviceWindows : public testing::Test {
protected:
    void SetUp() override {
        // The global connection is pointed at this fixture's database before the file is chosen.
        // TearDown clears it, so no later test finds it pointing at a destroyed member.
        PalvexDBConn = &database_;
        ASSERT_TRUE(ChooseDatabase(folder_.filePath(QStringLiteral("fresh.sdf"))));
        const QString fixture = folder_.filePath(QStringLiteral("device.json"));
        ASSERT_TRUE(test::GenerateFixture(fixture));
        // The emulator can only start once its fixture file exists, so it is held by pointer and
        // created here rather than as a plain member.
        emulator_ = std::make_unique<test::Emulator>(fixture);
        ASSERT_FALSE(emulator_->Port().isEmpty());
        // The port setting now names the emulator's port for the windows under test.
        WriteSetting(keys::ComPort::Port, emulator_->Port());
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    QTemporaryDir folder_;
    TMyBase database_;
    std::unique_ptr<test::Emulator> emulator_;
    PalvexDeviceLibrary library_;
    DeviceConnection device_{library_};
    DeviceObtainer obtain_ = [this] { return device_.ObtainSilently(); };
    test::RecordingSink sink_;
};

TEST_F(DeviceWindows, AFirmwareImageUploadsWithItsProgressReaching100) {
    QDir().mkpath(QFileInfo(FirmwareUpdate::ImagePath()).path());
    QFile image(FirmwareUpdate::ImagePath());
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    // The image is 12388 bytes: three times 4096 plus 100, so its length is not a multiple of
    // 4096.
    image.write(QByteArray(3 * 4096 + 100, '\x5a'));
    image.close();

    TfFwUpload window(device_, obtain_, nullptr, 10);
    QSignalSpy finished(&window.Update(), &FirmwareUpdate::finished);
    window.Button()->click();
    EXPECT_FALSE(window.close()) << "the window stays while the transfer runs";
    ASSERT_TRUE(finished.wait(transferBudgetMs));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(window.Percent(), 100);
    // After a successful upload the test expects the image file to be gone and the window to show
    // its next instructions. The second click then accepts the dialog.
    EXPECT_FALSE(QFile::exists(FirmwareUpdate::ImagePath()));
    EXPECT_TRUE(window.Text().startsWith(QLatin1String("1. Disconnect")));
    window.Button()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(DeviceWindows, ATestTapShowsItsGraphAndSpectrum) {
    TfTestMeasurementPage page(device_, obtain_);
    QSignalSpy taps(&page.Test(), &TestMeasuring::tapMeasured);
    QSignalSpy finished(&page.Test(), &TestMeasuring::finished);
    page.TestButton()->click();
    ASSERT_TRUE(taps.wait(transferBudgetMs)) << page.StatusText().toStdString();
    EXPECT_GT(page.SampleCount(), 1000);
    EXPECT_GT(page.SpectrumCount(), 0);
    EXPECT_FALSE(page.Peaks().empty());
    EXPECT_TRUE(page.FooterText().startsWith(QLatin1String("Device SN: PLV-")));
    // The export holds one row more than the graph has samples.
    EXPECT_EQ(page.ExportRows().size(), page.SampleCount() + 1);
    const QString picture = folder_.filePath(QStringLiteral("tap.jpg"));
    EXPECT_TRUE(page.SaveGraphTo(picture));
    EXPECT_EQ(QImageReader(picture).format(), "jpeg");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder_.filePath(QStringLiteral("tap.pdf")));
    page.PrintGraph(printer);
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
    // The second click of the same button cancels. The wait happens only while the run is still
    // going, because a spy wait needs a new emission, and a run that already ended would time out.
    page.TestButton()->click();  // Cancel
    if (page.Test().Running()) {
        ASSERT_TRUE(finished.wait(transferBudgetMs));
    }
    EXPECT_EQ(page.StatusText(), QStringLiteral("Test measurement terminated."));
    EXPECT_TRUE(sink_.shown.isEmpty()) << sink_.shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DeviceWindows, ACalibrationRunCompletes) {
    CalibrationRun run(device_, obtain_, 0);
    QSignalSpy finished(&run, &CalibrationRun::finished);
    QSignalSpy texts(&run, &CalibrationRun::statusText);
    ASSERT_TRUE(run.Start(140, 670));
    ASSERT_TRUE(finished.wait(transferBudgetMs));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 296);
    EXPECT_EQ(texts.last().at(0).toString(),
              QStringLiteral("Calibration process done.\n\rNew values are applied."));
}

}  // namespace
}  // namespace palvex

// The download order over a scripted library and a real database whose queue
// holds three measurements.
#include "MeasurementDownload.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FakeDeviceLibrary.h"
#include "database_creation.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Each test creates a new database whose queue is inserted out of seq order (703, 701, 702), plus
// a fake device on the "pty" port with serial SN1.
class Download : public testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(CreateNewDatabase(path_, &error)) << error.toStdString();
        test::execSql(path_, QStringLiteral("insert into download_queue (uid, seq) values "
                                            "(703, 3), (701, 1), (702, 2)"));
        library_.SetPort(QStringLiteral("pty"), {true, QStringLiteral("SN1"), 1});
        device_ = library_.NewDevice(QStringLiteral("pty"), path_);
    }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("download.sdf"));
    test::FakeDeviceLibrary library_;
    DeviceHandle device_ = 0;
};

TEST_F(Download, RunsTheLibrarysOrderAndReportsEachMeasurement) {
    library_.SetDownload(900);
    MeasurementDownload download(library_, device_, path_, QStringLiteral("Olga"));
    QSignalSpy progress(&download, &MeasurementDownload::progress);
    QSignalSpy finished(&download, &MeasurementDownload::finished);
    download.Run();
    // The measurements are expected in seq order (701, 702, 703), not insertion order, each
    // carrying the 900 given to SetDownload. The log is compared from its second entry on.
    EXPECT_EQ(library_.Calls().mid(1),
              (QStringList{"DetectAndSaveDevice", "GetDownloadInfo", "DetectAndSavePersons 0",
                           "PrepareProtocolDownload Olga", "DownloadMeasurement 701 900",
                           "DownloadMeasurement 702 900", "DownloadMeasurement 703 900"}));
    // Four progress reports for three measurements: one with done 0 before the first, which the
    // cancel-before-any row relies on, and one after each.
    ASSERT_EQ(progress.size(), 4);
    EXPECT_EQ(progress.last(), (QVariantList{3, 3}));
    ASSERT_EQ(finished.size(), 1);
    // finished carries the done count, the total, whether the run was cancelled, and an error
    // text, which is empty here.
    EXPECT_EQ(finished.first(), (QVariantList{3, 3, false, QString()}));
}

TEST_F(Download, StopsBetweenMeasurementsOrAtAFailure) {
    const struct {
        const char* name;
        QSet<qint64> failing;
        int cancelAfter;  // -1: never
        QVariantList outcome;
    } cases[] = {
        {"cancel after the first", {}, 1, {1, 3, true, QString()}},
        {"cancel before any", {}, 0, {0, 3, true, QString()}},
        {"a measurement that cannot be stored",
         {702},
         -1,
         {1, 3, false, QStringLiteral("Measurement 702 could not be downloaded.")}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        library_.SetDownload(900, row.failing);
        MeasurementDownload download(library_, device_, path_, QStringLiteral("Olga"));
        // Cancel comes from inside the progress handler. At done 1 the outcome is 1 of 3
        // cancelled, and at done 0 it is 0 of 3, so the run stops before the next measurement.
        QObject::connect(&download, &MeasurementDownload::progress, [&](int done, int) {
            if (done == row.cancelAfter) {
                download.Cancel();
            }
        });
        QSignalSpy finished(&download, &MeasurementDownload::finished);
        // A failing 702 is expected to stop the run with 1 done, not cancelled, and an error
        // naming 702.
        download.Run();
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first(), row.outcome);
    }
}

TEST_F(Download, ADeviceWithoutProtocolStoresNothing) {
    library_.SetDownload(0);
    MeasurementDownload download(library_, device_, path_, QStringLiteral("Olga"));
    QSignalSpy finished(&download, &MeasurementDownload::finished);
    download.Run();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().at(3).toString(),
              QStringLiteral("The device's protocol could not be read or stored."));
    // With 0 given to SetDownload the run is expected to end before any measurement call.
    EXPECT_FALSE(library_.Calls().join(' ').contains(QStringLiteral("DownloadMeasurement")));
}

TEST_F(Download, AnUnreadableMeasurementListIsAFailureNotAnEmptyDevice) {
    library_.SetDownload(-1);
    MeasurementDownload download(library_, device_, path_, QStringLiteral("Olga"));
    QSignalSpy finished(&download, &MeasurementDownload::finished);
    download.Run();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().at(0).toInt(), 0);
    EXPECT_TRUE(finished.first().at(3).toString().startsWith(
        QStringLiteral("The device's measurement list could not be read")));
    // With -1 the run ends before subjects are detected, reporting 0 done and an error rather than
    // an empty device.
    EXPECT_FALSE(library_.Calls().join(' ').contains(QStringLiteral("DetectAndSavePersons")));
}

}  // namespace
}  // namespace palvex

// Conversion of the stored samples, the graph's footer and the export text,
// against the small fixture database where a database is needed.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TMyBase.h"
#include "acceleration_signal.h"
#include "settings.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Samples 7 and 1279 are 0 and 400 ms, so a step is 400 / 1272 ms and sample 0 is -7 × 400 / 1272
// = -2.2012578616 ms.
TEST(AccelerationSignal, SamplesBecomeMillisecondsAndMilliG) {
    const struct {
        const char* name;
        int index;
        double ms;
    } times[] = {
        {"sample 7 is time 0", 7, 0},
        {"sample 1279 is 400 ms", 1279, 400},
        {"sample 0 is before time 0", 0, -2.2012578616},
    };
    for (const auto& row : times) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(SamplingTimeMs(row.index), row.ms, 1e-9);
    }
    // 500 against 512 is -12 counts giving -48, so one count is 4 mG.
    EXPECT_DOUBLE_EQ(AccelerationMg(512, 512), 0);
    EXPECT_DOUBLE_EQ(AccelerationMg(500, 512), -48);

    // With level 100, sample (7, 100) maps to (0, 0) and sample (8, 103) to (400 / 1272 ms, 3 × 4
    // = 12 mG).
    const ResultGraph graph{1, 100, {{7, 100}, {8, 103}}};
    const std::vector<QPointF> points = AccelerationPoints(graph);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], QPointF(0, 0));
    EXPECT_NEAR(points[1].x(), 400.0 / 1272, 1e-12);
    EXPECT_DOUBLE_EQ(points[1].y(), 12);
}

TEST(AccelerationSignal, FooterPadsTheFirstPartToSixtyCharacters) {
    AccelerationGraphRequest request;
    request.subjectName = QStringLiteral("Mari Maasikas");
    request.parameterLine = QStringLiteral("F=15.0Hz; S=300N/m; D=1.00; R=20.0ms; C=1.10");
    request.profileText = QStringLiteral("Longis Cap[Right,Relaxed,Lying,Central]");
    request.deviceSerial = QStringLiteral("SN-1");
    request.measurementTimeText = QStringLiteral("05.01.2026 10:00:02");
    request.tapTimeText = QStringLiteral("15");
    const QStringList footer = AccelerationFooter(request);
    ASSERT_EQ(footer.size(), 3);
    // Each first part starts with seven spaces and is padded with spaces to column 60 before the
    // second part.
    EXPECT_EQ(footer[0], QStringLiteral("       Subject: Mari Maasikas").leftJustified(60) +
                             request.parameterLine);
    // Only the part after column 60 is checked on the middle line.
    EXPECT_EQ(footer[1].mid(60), QStringLiteral("Device SN: SN-1"));
    EXPECT_EQ(footer[2],
              QStringLiteral("       Measurement time: 05.01.2026 10:00:02").leftJustified(60) +
                  QStringLiteral("Tap time: 15"));
}

TEST(AccelerationSignal, SeparatorIsTheFirstCharacterOfTheTrimmedSetting) {
    const struct {
        const char* setting;
        char separator;
    } cases[] = {{";", ';'}, {" ,; ", ','}, {"", ';'}, {"   ", ';'}, {"\t", ';'}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.setting);
        EXPECT_EQ(ExportSeparator(QLatin1String(row.setting)), QLatin1Char(row.separator));
    }
}

ResultExportDetails someDetails() {
    ResultExportDetails details;
    details.firstName = QStringLiteral("Jürgen");
    details.lastName = QStringLiteral("Müller");
    details.genderWord = QStringLiteral("Male");
    details.birthDate = QDate(1984, 12, 25);
    details.height = 168;
    details.weight = 87.25;
    details.bmi = 30.91;
    details.multiscan = true;
    details.time = QDateTime(QDate(2025, 1, 6), QTime(11, 40, 12));
    details.tissue = QStringLiteral("Tendon");
    details.object = QStringLiteral("Patellar tendon");
    details.sideWord = QStringLiteral("Right");
    details.stateWord = QStringLiteral("Relaxed");
    details.postureWord = QStringLiteral("Lying");
    details.placeWord = QStringLiteral("Superior");
    details.frequency = 13.95;
    details.stiffness = 280.5;
    details.decrement = 1.105;
    details.relaxation = 25.64;
    details.creep = 1.425;
    details.duration = 15;
    details.probeMass = 140;
    details.temperature = 24.25;
    return details;
}

TEST(AccelerationSignal, ExportTextHasHeaderDetailsOnTheFirstLineOnly) {
    // Level 10, so raw 11, 10 and 9 export as 4, 0 and -4 mG, and sample 0 time is -2.20 ms.
    const ResultGraph graph{1, 10, {{0, 11}, {7, 10}, {1279, 9}}};
    const QString text = AccelerationExportText(graph, someDetails(), QLatin1Char(','));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);  // header, three samples, the empty rest after the last end
    EXPECT_EQ(
        lines[0],
        QStringLiteral("\"SamplingSeq\",\"SamplingTime(ms)\",\"ValueRaw(mG)\",\"Name\",\"Gender\","
                       "\"Birth\",\"Height\",\"Weight\",\"Mode\",\"Time\",\"Tissue\",\"Object\","
                       "\"Side\",\"State\",\"Position\",\"Location\",\"Frequency\",\"Stiffness\","
                       "\"Decrement\",\"Relaxation\",\"Creep\",\"Tap time\",\"Probe mass\","
                       "\"Temp.\",\"BMI\""));
    // Sample and person cells, height, weight, mode and time are quoted; the tissue, object, place
    // words and measured values after them are not.
    EXPECT_EQ(lines[1],
              QStringLiteral("\"0\",\"-2.20\",\"4\",\"Jürgen Müller\",\"Male\",\"25.12.1984\","
                             "\"168.0\",\"87.3\",\"Multiscan\",\"06.01.2025 11:40:12\",Tendon,"
                             "Patellar tendon,Right,Relaxed,Lying,Superior,14.0,281,1.11,25.6,"
                             "1.43,15,140,24.3,30.9"));
    // Later sample lines hold only the three sample cells, each followed by the separator.
    EXPECT_EQ(lines[2], QStringLiteral("\"7\",\"0.00\",\"0\","));
    EXPECT_EQ(lines[3], QStringLiteral("\"1279\",\"400.00\",\"-4\","));
    EXPECT_TRUE(lines[4].isEmpty());
}

// The small fixture with three samples on the graph of result 190.
class ExportDatabase : public testing::Test {
protected:
    void SetUp() override {
        test::makeSmallFixtureDatabase(path_);
        // The samples go in with ids 3, 1, 2 against indexes 1279, 0, 7, so the loader must order
        // by index and not by id.
        test::execSql(path_,
                      QStringLiteral("insert into gpunkt (gpunkt_id, graafik, indeks, vaartus) "
                                     "values (3, 200, 1279, 1), (1, 200, 0, 5), (2, 200, 7, 3)"));
        ASSERT_TRUE(database_.OpenFile(path_));
        // The load and export functions below read the database through PalvexDBConn; TearDown
        // clears it before database_ is destroyed.
        PalvexDBConn = &database_;
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    QTemporaryDir folder_;
    // folder_ is declared first so that this path is built from an existing folder.
    QString path_ = folder_.filePath(QStringLiteral("graphs.sdf"));
    TMyBase database_;
};

TEST_F(ExportDatabase, LoadsTheGraphInSampleOrderAndTheResultDetails) {
    const auto graph = LoadResultGraph(190);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->graphId, 200);
    ASSERT_EQ(graph->samples.size(), 3u);
    EXPECT_EQ(graph->samples[0].index, 0);
    EXPECT_EQ(graph->samples[2].index, 1279);
    EXPECT_DOUBLE_EQ(graph->samples[1].value, 3);
    // Result 191 has no graph, so loading returns an empty result.
    EXPECT_FALSE(LoadResultGraph(191)) << "a result without graph";

    const auto details = LoadResultExportDetails(190);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->firstName + details->lastName, QStringLiteral("MariMaasikas"));
    EXPECT_EQ(details->genderWord, QStringLiteral("Female"));
    EXPECT_EQ(details->birthDate, QDate(1980, 1, 1));
    EXPECT_DOUBLE_EQ(details->height, 170);
    EXPECT_FALSE(details->multiscan);
    EXPECT_EQ(details->object, QStringLiteral("Longis Cap"));
    EXPECT_EQ(details->sideWord + details->stateWord + details->postureWord + details->placeWord,
              QStringLiteral("RightRelaxedLyingCentral"));
    EXPECT_DOUBLE_EQ(details->stiffness, 300);
    EXPECT_EQ(details->duration, 300);
}

TEST_F(ExportDatabase, WritesUtf8WithTheSeparatorSetting) {
    // A non-ASCII first name checks that the file is written as UTF-8.
    test::execSql(path_,
                  QStringLiteral("update patsient set eesnimi = 'Märt' where patsient_id = 100"));
    const QString out = folder_.filePath(QStringLiteral("signal.csv"));
    const struct {
        const char* setting;
        const char* firstCells;
    } cases[] = {{"", "\"0\";\"-2.20\";\"20\";\"Märt Maasikas\";"},
                 {" , ", "\"0\",\"-2.20\",\"20\",\"Märt Maasikas\","}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.setting);
        WriteSetting(QStringLiteral("fntweaks.CSVFieldSeparator"), QLatin1String(row.setting));
        QString error;
        ASSERT_TRUE(WriteAccelerationExport(190, out, &error)) << error.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Lines end with CR LF, so splitting on '\n' gives the header, three samples and an empty
        // tail.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[1].startsWith(QByteArray(row.firstCells))) << lines[1].toStdString();
    }
    // Restores ';' so later tests see the separator the expected texts use.
    WriteSetting(QStringLiteral("fntweaks.CSVFieldSeparator"), QStringLiteral(";"));

    QString error;
    EXPECT_FALSE(WriteAccelerationExport(191, out, &error));
    EXPECT_EQ(error, QStringLiteral("Selected measurement has no acceleration signal"));
}

TEST_F(ExportDatabase, PalvexAccelWritesWhatTheWindowsExportWrites) {
    const QString out = folder_.filePath(QStringLiteral("tool.csv"));
    QProcess tool;
    // PALVEX_SETTINGS points the tool at a settings file in the test folder, as --settings does
    // for the other commands.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PALVEX_SETTINGS"),
                       folder_.filePath(QStringLiteral("tool.ini")));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(PALVEX_TOOL),
               {QStringLiteral("accel"), QStringLiteral("--db"), path_, QStringLiteral("--result"),
                QStringLiteral("190"), QStringLiteral("--out"), out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const auto graph = LoadResultGraph(190);
    const auto details = LoadResultExportDetails(190);
    ASSERT_TRUE(graph && details);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must match byte for byte the text the window's export builds with ';'.
    EXPECT_EQ(file.readAll(), AccelerationExportText(*graph, *details, QLatin1Char(';')).toUtf8());

    // The QProcess is reused after the first run finished; result 191 without a graph must end
    // with exit code 1.
    tool.start(QStringLiteral(PALVEX_TOOL),
               {QStringLiteral("accel"), QStringLiteral("--db"), path_, QStringLiteral("--result"),
                QStringLiteral("191"), QStringLiteral("--out"), out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
}

}  // namespace
}  // namespace palvex

/*
 * Opens the program's windows one after another and saves a PNG of each into a folder.
 * RunScreenshotTour swaps in a message sink that only logs, then calls each TourStop's open
 * function on the main form. A null result skips the stop with a log line; otherwise the tour
 * waits kLoadMs in a nested event loop, grabs the window or its MDI frame, saves it under the
 * stop's name and closes it unless it is the main form. Stops that need the device wait in local
 * event loops bounded by kTapBudgetMs or kDownloadBudgetMs. The number of failed saves is
 * returned, and main turns it into the exit code.
 */
#include "screenshot_tour.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "DeviceConnection.h"
#include "MessageSink.h"
#include "SqliteFile.h"
#include "TAboutBox.h"
#include "TFMyometerProperties.h"
#include "TFResults.h"
#include "TFTestMeasuring.h"
#include "TMainForm.h"
#include "TMeasureList.h"
#include "TMyPreviewForm.h"
#include "TPersonNote.h"
#include "TfAccelerationGraph.h"
#include "TfAnalyticsInfo.h"
#include "TfCalibrationPage.h"
#include "TfCommunForm.h"
#include "TfEstimationGraph.h"
#include "TfExportData.h"
#include "TfExportSetName.h"
#include "TfImportDatabase.h"
#include "TfMainKavren.h"
#include "TfMergePersons.h"
#include "TfMuscle.h"
#include "TfParameterGraph.h"
#include "TfPatternComposer.h"
#include "TfPatternGroups.h"
#include "TfPerson.h"
#include "TfPersonGroups.h"
#include "TfProgress.h"
#include "TfSettingsMenu.h"
#include "TfTestMeasurementPage.h"
#include "TfUpgradeInfo.h"
#include "TfUploadPreparation.h"
#include "TfUploadWarning.h"
#include "UpdateCenter.h"
#include "device_port.h"
#include "graph_examples.h"
#include "graph_points.h"
#include "graph_windows.h"
#include "log_message.h"
#include "measuring_set_store.h"
#include "number_format.h"
#include "pattern_store.h"
#include "person_store.h"
#include "report_windows.h"
#include "settings.h"
#include "settings_keys.h"
#include "update_version.h"

namespace palvex {
namespace {

// Long enough for the windows' own delayed refreshes (the results browser waits
// half a second after its last filter change) to have run.
constexpr int kLoadMs = 1200;
// Bounds the wait for the demo device's first test tap.
constexpr int kTapBudgetMs = 15000;
// Long enough for the demo device's whole download.
constexpr int kDownloadBudgetMs = 60000;

// name is the PNG file name without suffix, and it names the stop in the log.
struct TourStop {
    QString name;
    // Opens the window and returns the widget to photograph (null: nothing to show).
    std::function<QWidget*(TMainForm&)> open;
};

// The page is opened through the main window; findChild then fetches the settings menu widget so
// that it can be photographed.
QWidget* settingsPage(TMainForm& mainForm, TfSettingsMenu::Page page) {
    mainForm.OpenSettings(page);
    return mainForm.findChild<TfSettingsMenu*>();
}

// How the device windows of the tour obtain the device: as the program's commands do.
DeviceObtainer obtainFor(TMainForm& form) {
    // The lambda holds form by reference, so each window using it relies on the main form still
    // being alive.
    return [&form] { return TfCommunForm::Obtain(form.Device(), &form); };
}

// The first subject of the database, 0 when it has none.
qint64 firstSubject() {
    const std::vector<PersonListEntry> persons = ListPersons(0, PersonOrder::CreationDate);
    // An empty list gives 0, which the callers pass on to Open as "no subject".
    return persons.empty() ? 0 : persons.front().id;
}

// A dialog shown without waiting, deleted once the tour closes it.
template <class Dialog>
Dialog* shown(Dialog* dialog) {
    // With WA_DeleteOnClose, the close() at the end of each stop also frees the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

QWidget* mergeWarning(TMainForm& form) {
    auto* merge = new TfMergePersons(&form);
    merge->setAttribute(Qt::WA_DeleteOnClose);
    merge->Open(PersonOrder::AtoZ, 0);
    merge->show();
    for (int i = 0; i < 2; ++i) {
        // Row 0 is selected and the select action triggered twice, to put two subjects into the
        // merge.
        merge->AvailableList()->setCurrentIndex(merge->AvailableList()->model()->index(0, 0));
        merge->SelectAction()->trigger();
    }
    // When Next stays disabled, the merge window itself is photographed in place of the warning.
    if (!merge->NextAction()->isEnabled()) {
        return merge;
    }
    // Closing the warning cancels the merge and closes the merge window too.
    merge->NextAction()->trigger();
    // The warning is what gets photographed and closed at the end of the stop.
    return merge->Warning();
}

// The preview of each report kind, on the first data of the database that suits it.
QWidget* reportPreview(TMainForm& form, TReportType type) {
    const ReportSamples samples = FindReportSamples();
    // A sample that was not found gives null, so that report's stop is skipped.
    switch (type) {
        case TReportType::Symmetry:
            return samples.series ? OpenSymmetryReport(&form, *samples.series) : nullptr;
        case TReportType::Multiscan:
            return samples.multiscan ? OpenMultiscanReport(&form, samples.multiscan->first,
                                                           samples.multiscan->second)
                                     : nullptr;
        case TReportType::Comparison:
            return samples.comparison
                       ? OpenComparisonReport(&form, MeasurementAsShown(samples.comparison->first),
                                              MeasurementAsShown(samples.comparison->second))
                       : nullptr;
    }
    // Reached only for a value outside the three handled kinds.
    return nullptr;
}

// The measurements of the first profile the graph can show, in time order.
std::shared_ptr<TMeasureList> profileMeasurements(bool bothSidesAndStates, QString* subjectName) {
    const auto found = FirstProfileMeasurements(bothSidesAndStates);
    if (!found || found->entries.empty()) {
        return nullptr;
    }
    auto list = std::make_shared<TMeasureList>();
    bool first = true;
    for (const SeriesEntry& entry : found->entries) {
        // first is true only for the first entry; each later series is loaded with it false.
        list->LoadSeries(first, entry.entryId, entry.seriesId);
        first = false;
    }
    *subjectName = found->subjectName;
    // A list that stays empty after loading also gives null, which skips the stop.
    return list->Count() > 0 ? list : nullptr;
}

QWidget* parameterGraph(TMainForm& form) {
    QString subject;
    auto list = profileMeasurements(false, &subject);
    if (!list) {
        return nullptr;
    }
    GraphChoice choice;
    // Only stiffness is graphed; realTime comes from the stored graph choice, so the window
    // follows the user's setting.
    choice.stiffness = true;
    choice.realTime = ReadGraphChoice().realTime;
    // Only the first of the opened graph windows is photographed.
    return OpenParameterGraphWindows(form.MdiArea(), std::move(list), subject, choice).front();
}

QWidget* estimationGraph(TMainForm& form) {
    QString subject;
    auto list = profileMeasurements(true, &subject);
    return list ? OpenEstimationGraph(form.MdiArea(), std::move(list), subject) : nullptr;
}

// The footer texts as the results browser builds them from the result's row.
QWidget* accelerationGraph(TMainForm& form) {
    const auto resultId = FirstResultWithGraph();
    // No result with a graph, or no details for it, both end in null.
    const auto details = resultId ? LoadResultExportDetails(*resultId) : std::nullopt;
    if (!details) {
        return nullptr;
    }
    AccelerationGraphRequest request;
    request.resultId = *resultId;
    // Trimmed so that a missing first or last name leaves no stray space: an empty first name and
    // "Smith" give "Smith".
    request.subjectName = (details->firstName + QLatin1Char(' ') + details->lastName).trimmed();
    request.parameterLine =
        QStringLiteral("F=%1Hz; S=%2N/m; D=%3; R=%4ms; C=%5")
            .arg(FormatParameter(TissueParameter::Frequency, details->frequency),
                 FormatParameter(TissueParameter::Stiffness, details->stiffness),
                 FormatParameter(TissueParameter::Decrement, details->decrement),
                 FormatParameter(TissueParameter::Relaxation, details->relaxation),
                 FormatParameter(TissueParameter::Creep, details->creep));
    request.tapTimeText = QString::number(details->duration);
    request.measurementTimeText = FormatDateTime(details->time, DateStyle::Seconds);
    request.deviceSerial = details->deviceSerial;
    // Gives object[side,state,posture,place], each part taken from the details.
    request.profileText = details->object + QLatin1Char('[') + details->sideWord +
                          QLatin1Char(',') + details->stateWord + QLatin1Char(',') +
                          details->postureWord + QLatin1Char(',') + details->placeWord +
                          QLatin1Char(']');
    return OpenAccelerationGraph(form.MdiArea(), request);
}

// The demo device's fullest pattern, in advanced mode so that its tap settings show.
QWidget* patternComposer(TMainForm& form) {
    const qint64 pattern = FullestLivePattern();
    // 0 means no suitable pattern, and the stop is skipped.
    if (pattern == 0) {
        return nullptr;
    }
    auto* composer = shown(new TfPatternComposer(&form));
    composer->Open(ComposerMode::Edit, pattern);
    composer->AdvancedButton()->click();
    if (!composer->Composer().Entries().empty()) {
        // Selects the first entry's object in the tree so the picture shows a selection.
        composer->LocateInTree(composer->Composer().Entries().front().objectId);
    }
    return composer;
}

// Runs the download window's download to its end, as a user pressing "Download" would.
void downloadFromDevice(TMainForm& form) {
    TFMyometerProperties* window = form.DownloadWindow();
    // A failed refresh leaves the database as it is, without a download.
    if (!window->Refresh(DownloadMode::Protocol)) {
        return;
    }
    window->show();
    QEventLoop finished;
    // Connected before the click, and the timer bounds the wait in case the signal never comes.
    QObject::connect(window, &TFMyometerProperties::downloadFinished, &finished, &QEventLoop::quit);
    QTimer::singleShot(kDownloadBudgetMs, &finished, &QEventLoop::quit);
    window->DownloadButton()->click();
    // A quit() sent before exec() is lost, so the loop runs only when the download is still going
    // after the click; otherwise it would always wait out the whole budget.
    if (window->Controller().Running()) {
        finished.exec();
    }
    // Hidden, not closed, because the same download window is opened again by the next stop.
    window->hide();
}

// The onboard edition's window over the tour's database and device.
QWidget* onboardWindow(TMainForm& form) {
    // Built the same way as the onboard window in main, with the chosen database applied through
    // the main form.
    auto* window = new TfMainKavren(form.Device(), form.Ports(), [&form](const QString& path) {
        form.ApplyDatabase(path, false);
    });
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The device is obtained before the window reads its status, so the status shows a connected
    // device.
    form.Device().ObtainSilently();
    // The demo's downloaded set is finished; the window shows the next one.
    if (ReadUnfinishedMeasuringSet().key == 0) {
        RepeatNewestMeasuringSet();
    }
    window->ShowDatabase();
    window->RefreshDeviceStatus();
    window->show();
    return window;
}

// The onboard test window mid-run, with the demo device's first tap.
QWidget* onboardTest(TMainForm& form) {
    // Created without a parent; WA_DeleteOnClose frees it when the tour closes it.
    auto* window = new TFTestMeasuring(form.Device());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->PrepareToShow();
    window->show();
    QEventLoop tap;
    // The loop ends on the first tap or on the end of the test, whichever comes first, and at the
    // latest after kTapBudgetMs.
    QObject::connect(&window->Test(), &TestMeasuring::tapMeasured, &tap, &QEventLoop::quit);
    QObject::connect(&window->Test(), &TestMeasuring::finished, &tap, &QEventLoop::quit);
    QTimer::singleShot(kTapBudgetMs, &tap, &QEventLoop::quit);
    window->OnTestClicked();
    // Same lost-quit rule as the download: wait only while the test is still running after the
    // click.
    if (window->Test().Running()) {
        tap.exec();
    }
    return window;
}

// The windows of the program, in the order a user meets them.
std::vector<TourStop> tourStops() {
    // The order matters: in demo mode the results stop downloads the device's measurements before
    // the later stops look up subjects, patterns, results and series in the database.
    return {
        {QStringLiteral("MainForm"), [](TMainForm& form) -> QWidget* { return &form; }},
        {QStringLiteral("FMyometerProperties"),
         [](TMainForm& form) -> QWidget* {
             TFMyometerProperties* window = form.DownloadWindow();
             // The download window is shown only when its refresh succeeds; otherwise the stop is
             // skipped.
             if (!window->Refresh(DownloadMode::Protocol)) {
                 return nullptr;
             }
             window->show();
             return window;
         }},
        {QStringLiteral("FResults"),
         [](TMainForm& form) -> QWidget* {
             // The demo device's measurements fill the window.
             if (InDemoMode()) {
                 downloadFromDevice(form);
             }
             return form.OpenResults();
         }},
        {QStringLiteral("fUploadPreparation"),
         [](TMainForm& form) -> QWidget* {
             // A set of the demo's first subjects and patterns, as a user picks them.
             TfUploadPreparation* window = form.OpenUploadPreparation();
             if (!window) {
                 return nullptr;
             }
             // Cleared first, so the set holds only what the tour adds below.
             window->ClearAction()->trigger();
             window->OperatorBox()->setEditText(QStringLiteral("Dr. Kask"));
             window->PlaceBox()->setEditText(QStringLiteral("Tartu, Ülikooli 18"));
             for (auto* side : {&window->Subjects(), &window->Patterns()}) {
                 // Up to three rows per side, each time row 0, and only while the source still has
                 // more than one row, so at least one row stays in the source list.
                 for (int i = 0; i < 3 && side->sourceModel->rowCount() > 1; ++i) {
                     side->source->setCurrentIndex(side->sourceModel->index(0, 0));
                     side->add->trigger();
                 }
             }
             // Row 0 of the pattern source is selected so the picture shows a current item.
             window->Patterns().source->setCurrentIndex(
                 window->Patterns().sourceModel->index(0, 0));
             return window;
         }},
        {QStringLiteral("fUploadWarning"),
         [](TMainForm& form) -> QWidget* {
             return shown(new TfUploadWarning(TfUploadWarning::Layout::Desktop, &form));
         }},
        {QStringLiteral("SettingsLocations"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::Locations); }},
        {QStringLiteral("SettingsPreferences"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::Preferences); }},
        {QStringLiteral("SettingsDeletedItems"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::DeletedItems); }},
        {QStringLiteral("fPerson"),
         [](TMainForm& form) -> QWidget* {
             // The panel at the top as the download shows it; the subject is
             // stored, so closing asks nothing.
             const qint64 subject = firstSubject();
             auto* person = shown(new TfPerson(&form));
             // With a stored subject, the window opens on it with the prompt text; with none, it
             // opens empty for a new subject.
             person->Open(subject != 0 ? QStringLiteral("Please enter info for the new subject. ")
                                       : QString(),
                          subject);
             return person;
         }},
        {QStringLiteral("fPersonNew"),
         [](TMainForm& form) -> QWidget* {
             auto* person = shown(new TfPerson(&form));
             person->Open(QString(), 0);
             return person;
         }},
        {QStringLiteral("fPersonGroups"),
         [](TMainForm& form) -> QWidget* {
             auto* groups = shown(new TfPersonGroups(&form));
             // firstSubject() may be 0 when the database has no subjects.
             groups->Open(firstSubject());
             return groups;
         }},
        {QStringLiteral("fMergePersons"),
         [](TMainForm& form) -> QWidget* {
             auto* merge = shown(new TfMergePersons(&form));
             merge->Open(PersonOrder::AtoZ, 0);
             return merge;
         }},
        {QStringLiteral("fMergeWarning"), mergeWarning},
        {QStringLiteral("PersonNote"),
         [](TMainForm& form) -> QWidget* {
             auto* note = shown(new TPersonNote(&form));
             note->Open(firstSubject());
             return note;
         }},
        {QStringLiteral("fExportSetName"),
         [](TMainForm& form) -> QWidget* {
             auto* name = shown(new TfExportSetName(&form));
             // The title is set by the tour itself.
             name->setWindowTitle(QObject::tr("Group name"));
             name->SetName(QStringLiteral("Athletes"));
             return name;
         }},
        {QStringLiteral("fPatternComposer"), patternComposer},
        {QStringLiteral("fMuscle"),
         [](TMainForm& form) -> QWidget* {
             auto* dialog = shown(new TfMuscle(&form));
             dialog->Open(0);
             dialog->NameEdit()->setText(QStringLiteral("Gastrocnemius Lat"));
             // Selects the last region in the box.
             dialog->RegionBox()->setCurrentIndex(dialog->RegionBox()->count() - 1);
             return dialog;
         }},
        {QStringLiteral("fPatternGroups"),
         [](TMainForm& form) -> QWidget* {
             auto* groups = shown(new TfPatternGroups(&form));
             groups->Open(FullestLivePattern());
             return groups;
         }},
        {QStringLiteral("ReportPreviewSymmetry"),
         [](TMainForm& form) { return reportPreview(form, TReportType::Symmetry); }},
        {QStringLiteral("ReportPreviewMultiscan"),
         [](TMainForm& form) { return reportPreview(form, TReportType::Multiscan); }},
        {QStringLiteral("ReportPreviewComparison"),
         [](TMainForm& form) { return reportPreview(form, TReportType::Comparison); }},
        {QStringLiteral("FParameterGraph"), parameterGraph},
        {QStringLiteral("FEstimationGraph"), estimationGraph},
        {QStringLiteral("FAccelerationGraph"), accelerationGraph},
        {QStringLiteral("fExportData"),
         [](TMainForm& form) -> QWidget* { return shown(new TfExportData({}, &form)); }},
        {QStringLiteral("fAnalyticsInfo"),
         [](TMainForm& form) -> QWidget* { return shown(new TfAnalyticsInfo(&form)); }},
        {QStringLiteral("fImportDatabase"),
         [](TMainForm& form) -> QWidget* {
             // A copy of the demo database stands for a file from another computer;
             // examining copies it again, so the folder may go when the stop is set.
             QTemporaryDir folder;
             const QString source = folder.filePath(QStringLiteral("Other computer.sdf"));
             QString error;
             // The database in use, named by the storage setting, is backed up into the temporary
             // folder; a failure to open it or to copy it skips the stop.
             auto current =
                 SqliteFile::openExisting(ReadSetting(keys::storage::SQLCompactFile), &error);
             if (!current || !current->backupTo(source, &error)) {
                 return nullptr;
             }
             auto* window = shown(new TfImportDatabase(&form));
             // ChooseFile puts the copy into the file field and examines it before the picture is
             // taken.
             window->ChooseFile(source);
             return window;
         }},
        {QStringLiteral("SettingsDeviceSettings"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::DeviceSettings); }},
        {QStringLiteral("SettingsCalibration"),
         [](TMainForm& form) -> QWidget* {
             QWidget* menu = settingsPage(form, TfSettingsMenu::Calibration);
             // The cast relies on settingsPage returning the menu found as a TfSettingsMenu.
             static_cast<TfSettingsMenu*>(menu)->CalibrationPage()->ReadFromDevice();
             return menu;
         }},
        {QStringLiteral("SettingsTestMeasurement"),
         [](TMainForm& form) -> QWidget* {
             QWidget* menu = settingsPage(form, TfSettingsMenu::TestMeasurement);
             auto* page = static_cast<TfSettingsMenu*>(menu)->TestMeasurementPage();
             // Mid-run: the first tap of the demo device with its graph.
             QEventLoop tap;
             QObject::connect(&page->Test(), &TestMeasuring::tapMeasured, &tap, &QEventLoop::quit);
             QObject::connect(&page->Test(), &TestMeasuring::finished, &tap, &QEventLoop::quit);
             QTimer::singleShot(kTapBudgetMs, &tap, &QEventLoop::quit);
             // The test starts on a button click, as a user would start it; the loop above waits
             // for the first tap.
             page->TestButton()->click();
             if (page->Test().Running()) {
                 tap.exec();
             }
             return menu;
         }},
        {QStringLiteral("fCalibrate"),
         [](TMainForm& form) -> QWidget* {
             auto* window = new TfCalibrate(form.Device(), obtainFor(form), 140, 670, &form);
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             return window;
         }},
        {QStringLiteral("fProgress"),
         [](TMainForm& form) -> QWidget* {
             auto* window = new TfProgress(form.Device(), obtainFor(form), &form);
             window->setAttribute(Qt::WA_DeleteOnClose);
             // A window that fails to prepare is deleted directly, since it was never shown and no
             // close() would free it.
             if (!window->Prepare()) {
                 delete window;
                 return nullptr;
             }
             window->show();
             return window;
         }},
        {QStringLiteral("fFwUpload"),
         [](TMainForm& form) -> QWidget* {
             auto* window = new TfFwUpload(form.Device(), obtainFor(form), &form);
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             return window;
         }},
        {QStringLiteral("AboutBox"),
         [](TMainForm& form) -> QWidget* { return shown(new TAboutBox(*form.Updates(), &form)); }},
        {QStringLiteral("fUpgradeInfo"),
         [](TMainForm& form) -> QWidget* {
             // A sample offer of the next desktop version, as the service would make it.
             PendingUpdate offer =
                 SoftwareOffer(QStringLiteral("1.1.0.0"),
                               QStringLiteral("Faster download from the device<br>A new comparison "
                                              "report<br>Fixes in the CSV export"),
                               ProgramVersion());
             // The sample offer goes through the update center, whose window is photographed.
             form.Updates()->Offer(offer, false);
             return form.Updates()->Window();
         }},
        {QStringLiteral("fMainKavren"), onboardWindow},
        {QStringLiteral("FTestMeasuring"), onboardTest},
    };
}

// Boxes would stop the tour until someone closes them: their texts go to the
// log instead, and questions take the answer that changes nothing.
class TourMessages : public MessageSink {
public:
    // The message type is ignored: every message is logged with the tour's prefix.
    void showMessage(TMyMsgType, const QString& text) override {
        LogMessage(QStringLiteral("Screenshot tour, message: ") + text, mlApp);
    }
};

// A nested loop keeps events flowing for kLoadMs, so delayed refreshes and repaints run before the
// grab.
void letLoad() {
    QEventLoop loop;
    QTimer::singleShot(kLoadMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// An MDI child is photographed with its frame; other windows as they are.
QWidget* photographed(QWidget* window) {
    // An MDI child's parent is its QMdiSubWindow, which carries the title bar and frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        return sub;
    }
    return window;
}

}  // namespace

int RunScreenshotTour(TMainForm& mainForm, const QString& folder) {
    // mkpath also creates missing parent folders; if it fails, the saves fail and are counted.
    QDir().mkpath(folder);
    // The tour ends the program, so the boxes stay off once it is done.
    TourMessages messages;
    // The sink stays in place for the whole tour and is then reset to null, not to the one
    // installed before.
    setMessageSink(&messages);
    int failures = 0;
    for (const TourStop& stop : tourStops()) {
        QWidget* window = stop.open(mainForm);
        if (!window) {
            LogMessage(QStringLiteral("Screenshot tour: nothing to show for ") + stop.name, mlApp);
            continue;
        }
        letLoad();
        const QString path = QDir(folder).filePath(stop.name + QStringLiteral(".png"));
        // grab() renders the widget into a pixmap; the .png suffix selects the file format on
        // save.
        if (!photographed(window)->grab().save(path)) {
            LogMessage(QStringLiteral("Screenshot tour: cannot write ") + path, mlApp);
            ++failures;
        }
        // The main form stays open, since the tour runs inside it.
        if (window != &mainForm) {
            window->close();
        }
    }
    setMessageSink(nullptr);
    // 0 only when every shown window was saved; skipped stops do not count as failures.
    return failures;
}

}  // namespace palvex

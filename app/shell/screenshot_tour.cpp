#include "screenshot_tour.h"

#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>

#include <functional>

#include <QPushButton>

#include "TFMyometerProperties.h"
#include "TMainForm.h"
#include "TfCalibrationPage.h"
#include "TfCommunForm.h"
#include "TfProgress.h"
#include "TfSettingsMenu.h"
#include "TfTestMeasurementPage.h"
#include "log_message.h"

namespace palvex {
namespace {

// Long enough for the windows' own delayed refreshes (the results browser waits
// half a second after its last filter change) to have run.
constexpr int kLoadMs = 1200;
// Bounds the wait for the demo device's first test tap.
constexpr int kTapBudgetMs = 15000;

struct TourStop {
    QString name;
    // Opens the window and returns the widget to photograph (null: nothing to show).
    std::function<QWidget*(TMainForm&)> open;
};

QWidget* settingsPage(TMainForm& mainForm, TfSettingsMenu::Page page) {
    mainForm.OpenSettings(page);
    return mainForm.findChild<TfSettingsMenu*>();
}

// How the device windows of the tour obtain the device: as the program's commands do.
DeviceObtainer obtainFor(TMainForm& form) {
    return [&form] { return TfCommunForm::Obtain(form.Device(), &form); };
}

// The windows of the program, in the order a user meets them.
std::vector<TourStop> tourStops() {
    return {
        {QStringLiteral("MainForm"), [](TMainForm& form) -> QWidget* { return &form; }},
        {QStringLiteral("SettingsLocations"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::Locations); }},
        {QStringLiteral("SettingsPreferences"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::Preferences); }},
        {QStringLiteral("SettingsDeletedItems"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::DeletedItems); }},
        {QStringLiteral("SettingsDeviceSettings"),
         [](TMainForm& form) { return settingsPage(form, TfSettingsMenu::DeviceSettings); }},
        {QStringLiteral("SettingsCalibration"),
         [](TMainForm& form) -> QWidget* {
             QWidget* menu = settingsPage(form, TfSettingsMenu::Calibration);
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
        {QStringLiteral("FMyometerProperties"),
         [](TMainForm& form) -> QWidget* {
             TFMyometerProperties* window = form.DownloadWindow();
             if (!window->Refresh(DownloadMode::Protocol)) {
                 return nullptr;
             }
             window->show();
             return window;
         }},
    };
}

void letLoad() {
    QEventLoop loop;
    QTimer::singleShot(kLoadMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// An MDI child is photographed with its frame; other windows as they are.
QWidget* photographed(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        return sub;
    }
    return window;
}

}  // namespace

int RunScreenshotTour(TMainForm& mainForm, const QString& folder) {
    QDir().mkpath(folder);
    int failures = 0;
    for (const TourStop& stop : tourStops()) {
        QWidget* window = stop.open(mainForm);
        if (!window) {
            LogMessage(QStringLiteral("Screenshot tour: nothing to show for ") + stop.name, mlApp);
            continue;
        }
        letLoad();
        const QString path = QDir(folder).filePath(stop.name + QStringLiteral(".png"));
        if (!photographed(window)->grab().save(path)) {
            LogMessage(QStringLiteral("Screenshot tour: cannot write ") + path, mlApp);
            ++failures;
        }
        if (window != &mainForm) {
            window->close();
        }
    }
    return failures;
}

}  // namespace palvex

/*
 * Builds the settings dialog as tabs for locations, preferences and deleted items, plus device
 * settings, test measurement and calibration pages when a device connection is given. Open()
 * reloads each existing page before showing the dialog. An applied signal from the locations,
 * preferences or device settings page accepts the dialog.
 */
#include "TfSettingsMenu.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "TfCalibrationPage.h"
#include "TfCommunForm.h"
#include "TfDeletedItemsPage.h"
#include "TfDeviceSettingsPage.h"
#include "TfLocationsPage.h"
#include "TfPreferencesPage.h"
#include "TfTestMeasurementPage.h"

TfSettingsMenu::TfSettingsMenu(QWidget* parent, palvex::DeviceConnection* device)
    : QDialog(parent),
      pages_(new QTabWidget(this)),
      locations_(new TfLocationsPage(pages_)),
      preferences_(new TfPreferencesPage(pages_)),
      deleted_(new TfDeletedItemsPage(pages_)) {
    setWindowTitle(tr("Settings menu"));
    pages_->addTab(locations_, tr("Locations"));
    pages_->addTab(preferences_, tr("Preferences"));
    pages_->addTab(deleted_, tr("Deleted items"));
    if (device) {
        device_ = new TfDeviceSettingsPage(*device, pages_);
        pages_->addTab(device_, tr("Device settings"));
        connect(device_, &TfDeviceSettingsPage::applied, this, &QDialog::accept);
        // Both device pages share this obtainer, which asks TfCommunForm for the device with this
        // dialog as parent; it holds the raw device pointer, so the connection is needed for as
        // long as the pages may call it.
        const palvex::DeviceObtainer obtain = [this, device] {
            return palvex::TfCommunForm::Obtain(*device, this);
        };
        test_ = new palvex::TfTestMeasurementPage(*device, obtain, pages_);
        pages_->addTab(test_, tr("Test measurement"));
        calibration_ = new palvex::TfCalibrationPage(*device, obtain, pages_);
        pages_->addTab(calibration_, tr("Calibration"));
        // A running test ends when the user leaves its page or the menu.
        const auto stopTest = [this] { test_->Test().Stop(); };
        connect(pages_, &QTabWidget::currentChanged, this, stopTest);
        connect(this, &QDialog::finished, this, stopTest);
    }
    (new QVBoxLayout(this))->addWidget(pages_);
    // Apply closes the menu, as the pages are read again when it opens.
    connect(locations_, &TfLocationsPage::applied, this, &QDialog::accept);
    connect(preferences_, &TfPreferencesPage::applied, this, &QDialog::accept);
}

void TfSettingsMenu::Open(Page page) {
    locations_->Load();
    preferences_->Load();
    deleted_->Reload();
    // device_, test_ and calibration_ are created together only when a device was given, so this
    // one check covers all three.
    if (device_) {
        device_->Load();
        test_->LoadValues();
        calibration_->Load();
    }
    // The Page value is used directly as the tab index, which works only because the tabs are
    // added in enum order; without a device, DeviceSettings and later values name no tab.
    pages_->setCurrentIndex(page);
    show();
    raise();
    activateWindow();
}

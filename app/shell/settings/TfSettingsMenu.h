#pragma once

#include <QDialog>

class QTabWidget;
class TfDeletedItemsPage;
class TfDeviceSettingsPage;
class TfLocationsPage;
class TfPreferencesPage;
namespace palvex {
class DeviceConnection;
class TfCalibrationPage;
class TfTestMeasurementPage;
}  // namespace palvex

// The settings menu: its pages, each loaded from the settings when shown.
class TfSettingsMenu : public QDialog {
    Q_OBJECT

public:
    // The pages in tab order; the device pages exist only with a device connection.
    enum Page {
        Locations,
        Preferences,
        DeletedItems,
        DeviceSettings,
        TestMeasurement,
        Calibration
    };

    // With a device connection the menu has its Device settings page too.
    explicit TfSettingsMenu(QWidget* parent = nullptr, palvex::DeviceConnection* device = nullptr);

    // Loads every page and shows the menu on the page given.
    void Open(Page page);

    TfLocationsPage* LocationsPage() const { return locations_; }
    TfPreferencesPage* PreferencesPage() const { return preferences_; }
    TfDeletedItemsPage* DeletedItemsPage() const { return deleted_; }
    TfDeviceSettingsPage* DeviceSettingsPage() const { return device_; }
    palvex::TfTestMeasurementPage* TestMeasurementPage() const { return test_; }
    palvex::TfCalibrationPage* CalibrationPage() const { return calibration_; }

private:
    QTabWidget* pages_;
    TfLocationsPage* locations_;
    TfPreferencesPage* preferences_;
    TfDeletedItemsPage* deleted_;
    TfDeviceSettingsPage* device_ = nullptr;
    palvex::TfTestMeasurementPage* test_ = nullptr;
    palvex::TfCalibrationPage* calibration_ = nullptr;
};

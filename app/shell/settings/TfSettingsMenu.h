#pragma once

#include <QDialog>

class QTabWidget;
class TfDeletedItemsPage;
class TfLocationsPage;
class TfPreferencesPage;

// The settings menu: its pages, each loaded from the settings when shown.
class TfSettingsMenu : public QDialog {
    Q_OBJECT

public:
    enum Page { Locations, Preferences, DeletedItems };

    explicit TfSettingsMenu(QWidget* parent = nullptr);

    // Loads every page and shows the menu on the page given.
    void Open(Page page);

    TfLocationsPage* LocationsPage() const { return locations_; }
    TfPreferencesPage* PreferencesPage() const { return preferences_; }
    TfDeletedItemsPage* DeletedItemsPage() const { return deleted_; }

private:
    QTabWidget* pages_;
    TfLocationsPage* locations_;
    TfPreferencesPage* preferences_;
    TfDeletedItemsPage* deleted_;
};

#pragma once

#include <QWidget>

#include <functional>

#include "OnboardSession.h"

class QAction;
class QLineEdit;
class QPushButton;

namespace palvex {

class DeviceConnection;
class PortEnumerator;
class PortWatcher;
class TFMyometerProperties;
class TFTestMeasuring;

// The onboard edition's main window: large buttons to upload the prepared
// measuring set, download the results, test the device, choose the database
// and exit, with the device's state, the database and the set's operator.
class TfMainKavren : public QWidget {
    Q_OBJECT

public:
    // Applies a chosen database file as the Locations page does.
    using DatabaseApplier = std::function<void(const QString& path)>;

    TfMainKavren(DeviceConnection& device, const PortEnumerator& ports, DatabaseApplier apply,
                 QWidget* parent = nullptr);

    // The steps when the window first shows: caption, the database and its
    // current measuring set, the USB watcher and the search for the device.
    void StartUp();
    // "Connect": the database file the user chose, applied.
    void ConnectDatabase(const QString& path);
    void RefreshDeviceStatus();
    // The database field and the measuring set of the connected database.
    void ShowDatabase();

    OnboardSession& Session() { return session_; }
    TFMyometerProperties* DownloadWindow();
    TFTestMeasuring* TestWindow();
    QString DeviceStatusText() const;
    QString SerialText() const;
    QString DatabaseText() const;
    QString OperatorText() const;
    QPushButton* UploadButton() const { return upload_; }
    QPushButton* DownloadButton() const { return download_; }
    QPushButton* TestButton() const { return test_; }
    QPushButton* ExitButton() const { return exit_; }
    QAction* EditionSwitch() const { return editionSwitch_; }

signals:
    // The window closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseDatabase();
    void runTest();
    void onSearchFinished(const QString& port);
    void onPortArrived(const QString& port);
    void onPortRemoved(const QString& port);

    DeviceConnection& device_;
    const PortEnumerator& ports_;
    DatabaseApplier apply_;
    OnboardSession session_;
    PortWatcher* watcher_ = nullptr;
    TFMyometerProperties* downloadWindow_ = nullptr;
    TFTestMeasuring* testWindow_ = nullptr;
    QLineEdit* status_;
    QLineEdit* serial_;
    QLineEdit* database_;
    QLineEdit* operator_;
    QPushButton* upload_;
    QPushButton* download_;
    QPushButton* test_;
    QPushButton* connect_;
    QPushButton* exit_;
    QAction* editionSwitch_;
};

}  // namespace palvex

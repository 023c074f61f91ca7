#pragma once

#include <QMainWindow>

// The program's main window.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);

    // Asks the device on `port` for its serial number and shows it in the status bar.
    void showDevice(const QString& port);
};

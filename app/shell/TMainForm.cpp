#include "TMainForm.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>

#include "palvex/device.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("PalvexPRO %1").arg(QStringLiteral(PALVEX_VERSION)));
    setCentralWidget(new QMdiArea(this));
    statusBar();
    resize(QGuiApplication::primaryScreen()->availableSize() * 3 / 4);
}

void TMainForm::showDevice(const QString& port) {
    PalvexDeviceHandle device = NewPalvexDevice(port.toUtf8().constData(), "");
    if (device == nullptr) {
        statusBar()->showMessage(tr("No device on %1").arg(port));
        return;
    }
    const QString serial = QString::fromUtf8(PalvexDeviceGetDeviceSerial(device));
    DeletePalvexDevice(device);
    statusBar()->showMessage(serial.isEmpty() ? tr("The device on %1 does not answer").arg(port)
                                              : tr("Device %1 on %2").arg(serial, port));
}

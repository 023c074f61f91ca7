#include "TMainForm.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("PalvexPRO %1").arg(QStringLiteral(PALVEX_VERSION)));
    setCentralWidget(new QMdiArea(this));
    statusBar();
    resize(QGuiApplication::primaryScreen()->availableSize() * 3 / 4);
}

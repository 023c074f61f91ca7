#include <QApplication>

#include "TMainForm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velorantis"));
    QApplication::setApplicationName(QStringLiteral("PalvexPRO"));
    QApplication::setApplicationVersion(QStringLiteral(PALVEX_VERSION));

    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}

#pragma once

#include <QApplication>

// The application object: an exception that escapes an event handler is logged
// and shown as "Application exception:" with its message, and the program goes on.
class PalvexApplication : public QApplication {
    Q_OBJECT

public:
    PalvexApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

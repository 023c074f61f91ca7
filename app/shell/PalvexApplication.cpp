/*
 * Wraps event dispatch so that an exception thrown by an event handler is reported through
 * LogMessage as an error and does not leave the event loop.
 */
#include "PalvexApplication.h"

#include <exception>

#include "log_message.h"

namespace {

void reportException(const QString& message) {
    palvex::LogMessage(QStringLiteral("Application exception: \n") + message, palvex::mlApp,
                       palvex::mmErr);
}

}  // namespace

PalvexApplication::PalvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool PalvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportException(QString::fromUtf8(error.what()));
    } catch (...) {
        reportException(QStringLiteral("unknown exception"));
    }
    // After a caught exception the event counts as not handled.
    return false;
}

/*
 * Maps log message types to message box icons and runs each box modally on the user-interface
 * thread, whichever thread asks. showMessage offers only Ok and skips the type that has no box.
 * confirm offers Ok and Cancel and reports whether Ok was pressed.
 */
#include "MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

QMessageBox::Icon iconOf(palvex::TMyMsgType type) {
    switch (type) {
        case palvex::mmInf:
            return QMessageBox::Information;
        case palvex::mmWrn:
            return QMessageBox::Warning;
        case palvex::mmErr:
            return QMessageBox::Critical;
        case palvex::mmNth:
            break;
    }
    // The mmNth type, and any value outside the switch, gets no icon.
    return QMessageBox::NoIcon;
}

// Runs a box on the user-interface thread; a worker thread waits for the answer.
QMessageBox::StandardButton runBox(palvex::TMyMsgType type, const QString& text,
                                   QMessageBox::StandardButtons buttons) {
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    auto show = [&] {
        QMessageBox box(iconOf(type), QApplication::applicationName(), text, buttons);
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
    };
    if (QThread::currentThread() == qApp->thread()) {
        show();
    } else {
        // BlockingQueuedConnection runs show on the main thread and blocks this thread until it
        // returns, so answer, captured by reference, is set before it is read.
        QMetaObject::invokeMethod(qApp, show, Qt::BlockingQueuedConnection);
    }
    return answer;
}

}  // namespace

void MessageBoxSink::showMessage(palvex::TMyMsgType type, const QString& text) {
    if (type != palvex::mmNth) {
        runBox(type, text, QMessageBox::Ok);
    }
}

bool MessageBoxSink::confirm(palvex::TMyMsgType type, const QString& text) {
    // Only the Ok button counts as agreement; Cancel or any other result gives false.
    return runBox(type, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

#include "MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

void MessageBoxSink::showMessage(palvex::TMyMsgType type, const QString& text) {
    auto show = [type, text] {
        const QString title = QApplication::applicationName();
        switch (type) {
            case palvex::mmInf:
                QMessageBox::information(nullptr, title, text);
                break;
            case palvex::mmWrn:
                QMessageBox::warning(nullptr, title, text);
                break;
            case palvex::mmErr:
                QMessageBox::critical(nullptr, title, text);
                break;
            case palvex::mmNth:
                break;
        }
    };
    if (QThread::currentThread() == qApp->thread()) {
        show();
    } else {
        QMetaObject::invokeMethod(qApp, show, Qt::BlockingQueuedConnection);
    }
}

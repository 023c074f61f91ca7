/*
 * Opens a page whose address is kept in the settings, but only after the internet test reports
 * success; each failure is logged, and done runs on every path.
 */
#include "web_pages.h"

#include <QDesktopServices>
#include <QUrl>

#include "UpdateService.h"
#include "log_message.h"
#include "settings.h"

namespace palvex {

void OpenWebPage(const char* addressKey, QObject* context, std::function<void()> done) {
    const QString address = ReadSetting(QString::fromLatin1(addressKey)).trimmed();
    // A blank address skips the test, so done runs at once rather than from the callback.
    if (address.isEmpty()) {
        LogMessage(QObject::tr("No address is set for this page (setting %1).")
                       .arg(QString::fromLatin1(addressKey)),
                   mlApp, mmInf);
        if (done) {
            done();
        }
        return;
    }
    TestInternetConnection(
        context, kInternetTestTimeoutMs, [address, done = std::move(done)](bool reached) {
            if (!reached) {
                LogMessage(QObject::tr("Internet connection is unavailable."), mlApp, mmInf);
            } else if (!QDesktopServices::openUrl(QUrl(address))) {
                LogMessage(QObject::tr("\"%1\" can not be opened.").arg(address), mlApp, mmInf);
            }
            if (done) {
                done();
            }
        });
}

}  // namespace palvex

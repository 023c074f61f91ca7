/*
 * Sends the update request as a SOAP POST and reports the outcome through a callback, and runs a
 * GET to test the internet connection. UpdateService keeps at most one reply in reply_, and
 * Running() reads it. A new Check disconnects and aborts the previous reply, so only the latest
 * callback runs. Both calls treat a blank address in settings as an answer delivered on a later
 * event-loop turn.
 */
#include "UpdateService.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "settings.h"
#include "settings_keys.h"

namespace palvex {

UpdateService::UpdateService(int timeoutMs, QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), timeoutMs_(timeoutMs) {}

UpdateService::~UpdateService() {
    // Disconnected before the abort, since abort emits finished and the callback must not run for
    // a destroyed service.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void UpdateService::Check(const PalvexInfo& info, std::function<void(const ServiceAnswer&)> done) {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    const QString address = ReadSetting(keys::update::ServiceUrl).trimmed();
    if (address.isEmpty()) {
        // Answered after the caller has returned, as a network answer would be.
        QTimer::singleShot(0, this, [done = std::move(done)] {
            ServiceAnswer answer;
            answer.status = ServiceAnswer::Status::Off;
            answer.error = QStringLiteral("No update service address is set.");
            done(answer);
        });
        return;
    }
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kUpgradeContentType));
    request.setRawHeader("SOAPAction", QByteArray("\"") + kUpgradeSoapAction + '"');
    // The reply ends with a timeout error when no data moves within timeoutMs_.
    request.setTransferTimeout(timeoutMs_);
    QNetworkReply* reply = network_->post(request, BuildUpgradeRequest(info));
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->deleteLater();
        // Cleared only when it is still this reply, since a newer Check may already have replaced
        // it.
        if (reply_ == reply) {
            reply_.clear();
        }
        ServiceAnswer answer;
        const QByteArray body = reply->readAll();
        // A SOAP fault comes with status 500 and is read like any reply.
        if (reply->error() != QNetworkReply::NoError && body.isEmpty()) {
            answer.error = reply->errorString();
        } else if (auto parsed = ParseUpgradeReply(body, &answer.error)) {
            answer.status = ServiceAnswer::Status::Answered;
            answer.reply = *parsed;
        }
        done(answer);
    });
}

void TestInternetConnection(QObject* context, int timeoutMs, std::function<void(bool)> done) {
    const QString address = ReadSetting(keys::update::InternetTestUrl).trimmed();
    if (address.isEmpty()) {
        // A blank test address counts as reached, without any request.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(true); });
        return;
    }
    // A manager per test, parented to context and deleted after the answer, so the request goes
    // away with the context.
    auto* network = new QNetworkAccessManager(context);
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network->get(request);
    QObject::connect(reply, &QNetworkReply::finished, context,
                     [network, reply, done = std::move(done)] {
                         const bool reached = reply->error() == QNetworkReply::NoError;
                         reply->deleteLater();
                         network->deleteLater();
                         done(reached);
                     });
}

}  // namespace palvex

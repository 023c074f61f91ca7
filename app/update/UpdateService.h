#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "upgrade_request.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace palvex {

// How a call of the update service ended.
struct ServiceAnswer {
    enum class Status {
        Answered,     // reply holds the service's answer
        Off,          // no service address is set
        Unreachable,  // no answer within the time-out, a network error or a broken reply
    };
    Status status = Status::Unreachable;
    UpgradeReply reply;
    QString error;
};

// Posts GetUpgrade to the address in update.ServiceUrl and hands the answer to
// a callback on the user-interface thread; nothing waits for the network.
class UpdateService : public QObject {
    Q_OBJECT

public:
    // A short time-out: the check runs at start-up and on device arrival.
    static constexpr int defaultTimeoutMs = 10000;

    explicit UpdateService(int timeoutMs = defaultTimeoutMs, QObject* parent = nullptr);
    ~UpdateService() override;

    // Starts the call; a call still running is abandoned (its callback never runs).
    void Check(const PalvexInfo& info, std::function<void(const ServiceAnswer&)> done);
    bool Running() const { return !reply_.isNull(); }

private:
    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    int timeoutMs_;
};

// Tests the internet connection with an HTTP GET of update.InternetTestUrl, then
// calls done(true) when it answered; a blank address means no test (true).
// The network work belongs to context and stops with it.
void TestInternetConnection(QObject* context, int timeoutMs, std::function<void(bool)> done);

}  // namespace palvex

#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace palvex {

class PortEnumerator;

// Reports USB serial ports that appear and disappear by comparing the port
// list: at once when the system announces a change (libudev on Linux), and
// every interval in any case, for systems or set-ups without such notices.
class PortWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultIntervalMs = 2000;

    explicit PortWatcher(const PortEnumerator& ports, int intervalMs = defaultIntervalMs,
                         QObject* parent = nullptr);

    // Compares the ports now with the last list and reports the differences.
    void Poll();

signals:
    void arrived(const QString& port);
    void removed(const QString& port);

private:
    const PortEnumerator& ports_;
    QStringList known_;
    QTimer timer_;
    std::unique_ptr<QObject> systemEvents_;
};

}  // namespace palvex

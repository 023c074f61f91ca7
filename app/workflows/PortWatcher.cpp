/*
 * Reports USB serial ports that appear or disappear by comparing successive port lists. Lists are
 * taken on a timer and whenever the system announces a change.
 */
#include "PortWatcher.h"

#include "PortEnumerator.h"
#include "system_port_events.h"

namespace palvex {

PortWatcher::PortWatcher(const PortEnumerator& ports, int intervalMs, QObject* parent)
    : QObject(parent), ports_(ports), known_(ports.Ports()) {
    connect(&timer_, &QTimer::timeout, this, &PortWatcher::Poll);
    timer_.start(intervalMs);
    systemEvents_ = WatchSystemPortEvents([this] { Poll(); });
}

void PortWatcher::Poll() {
    const QStringList now = ports_.Ports();
    const QStringList before = std::exchange(known_, now);
    for (const QString& port : before) {
        if (!now.contains(port)) {
            emit removed(port);
        }
    }
    for (const QString& port : now) {
        if (!before.contains(port)) {
            emit arrived(port);
        }
    }
}

}  // namespace palvex

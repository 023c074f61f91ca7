/*
 * Returns no watcher on systems without port notices, so detection relies on polling.
 */
#include "system_port_events.h"

namespace palvex {

std::unique_ptr<QObject> WatchSystemPortEvents(std::function<void()>) {
    return nullptr;
}

}  // namespace palvex

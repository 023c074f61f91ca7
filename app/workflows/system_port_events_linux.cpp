/*
 * Builds a udev netlink monitor filtered to the tty subsystem and wraps it in a QObject. A socket
 * notifier on the monitor's descriptor runs the callback from the event loop whenever events
 * arrive. If any setup step fails, everything already made is released and nullptr is returned, so
 * the caller relies on polling.
 */
#include <QSocketNotifier>

#include <libudev.h>

#include "system_port_events.h"

namespace palvex {
namespace {

// A udev monitor of tty devices whose socket wakes the event loop.
class UdevPortEvents : public QObject {
public:
    UdevPortEvents(udev* context, udev_monitor* monitor, std::function<void()> onChange)
        : context_(context),
          monitor_(monitor),
          onChange_(std::move(onChange)),
          notifier_(udev_monitor_get_fd(monitor), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            // Drain every waiting event; one comparison of the port list covers them.
            while (udev_device* device = udev_monitor_receive_device(monitor_)) {
                udev_device_unref(device);
            }
            onChange_();
        });
    }
    // The notifier is disabled before the monitor that owns its descriptor is released, and the
    // monitor is released before the context it was made from.
    ~UdevPortEvents() override {
        notifier_.setEnabled(false);
        udev_monitor_unref(monitor_);
        udev_unref(context_);
    }

private:
    udev* context_;
    udev_monitor* monitor_;
    std::function<void()> onChange_;
    QSocketNotifier notifier_;
};

}  // namespace

std::unique_ptr<QObject> WatchSystemPortEvents(std::function<void()> onChange) {
    udev* context = udev_new();
    if (!context) {
        return nullptr;
    }
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor) {
            udev_monitor_unref(monitor);
        }
        udev_unref(context);
        return nullptr;
    }
    // The object takes ownership of the context and the monitor, and its destructor releases both.
    return std::make_unique<UdevPortEvents>(context, monitor, std::move(onChange));
}

}  // namespace palvex

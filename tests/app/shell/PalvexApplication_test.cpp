// An exception escaping an event handler is shown and the program goes on.
#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <stdexcept>

#include "RecordingSink.h"

namespace palvex {
namespace {

// Throws on QEvent::User and counts every other event it receives, so the count shows whether
// delivery continued after the throw.
class Throwing : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("the handler failed");
        }
        // Counted only on the path that did not throw.
        ++handled;
        return QObject::event(event);
    }
};

// The exception thrown inside sendEvent must not reach the test. It must show up as exactly one
// message in the sink, after which the next event is still delivered.
TEST(PalvexApplication, ShowsAnEscapedExceptionAndGoesOn) {
    test::RecordingSink sink;
    Throwing receiver;
    QEvent failing(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &failing);
    EXPECT_EQ(sink.shown,
              QStringList{QStringLiteral("Application exception: \nthe handler failed")});

    // User + 1 does not throw, so the count goes from 0 to 1.
    QEvent next(QEvent::Type(QEvent::User + 1));
    QCoreApplication::sendEvent(&receiver, &next);
    EXPECT_EQ(receiver.handled, 1);
}

}  // namespace
}  // namespace palvex

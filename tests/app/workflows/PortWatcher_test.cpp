/*
 * Checks that PortWatcher reports only changes since its last poll: ports present when it is built
 * raise no signal, and swapping ttyACM0 for ttyACM1 raises one arrival and one removal that the
 * next poll does not repeat.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FakePortEnumerator.h"
#include "PortWatcher.h"

namespace palvex {
namespace {

TEST(PortWatcher, ReportsPortsThatAppearAndDisappearOnce) {
    test::FakePortEnumerator ports;
    ports.ports = {QStringLiteral("ttyACM0")};
    PortWatcher watcher(ports);
    QSignalSpy arrived(&watcher, &PortWatcher::arrived);
    QSignalSpy removed(&watcher, &PortWatcher::removed);

    watcher.Poll();
    EXPECT_EQ(arrived.count() + removed.count(), 0) << "ports present at the start are known";

    ports.ports = {QStringLiteral("ttyACM1")};
    watcher.Poll();
    watcher.Poll();
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toString(), QStringLiteral("ttyACM1"));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("ttyACM0"));
}

}  // namespace
}  // namespace palvex

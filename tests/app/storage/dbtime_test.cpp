/*
 * Checks that formatDbTime writes zero-padded text, with milliseconds on request, that parseDbTime
 * reads it back, dropping 45 ms when only seconds were written and rejecting other layouts, and
 * that text order follows time order.
 */
#include "dbtime.h"

#include <gtest/gtest.h>

namespace palvex {
namespace {

TEST(DbTime, TextIsZeroPaddedAndReadsBack) {
    const QDateTime time(QDate(2014, 3, 5), QTime(9, 7, 2, 45));
    EXPECT_EQ(formatDbTime(time), QStringLiteral("2014-03-05 09:07:02"));
    EXPECT_EQ(formatDbTime(time, DbTimePrecision::Milliseconds),
              QStringLiteral("2014-03-05 09:07:02.045"));
    EXPECT_EQ(parseDbTime(QStringLiteral("2014-03-05 09:07:02.045")), time);
    EXPECT_EQ(parseDbTime(QStringLiteral("2014-03-05 09:07:02")), time.addMSecs(-45));
    EXPECT_FALSE(parseDbTime(QStringLiteral("5.3.2014 9:7:2")).isValid());
}

TEST(DbTime, TextOrderIsTimeOrder) {
    const QDateTime early(QDate(2014, 3, 5), QTime(9, 7, 2));
    const QDateTime late(QDate(2014, 11, 25), QTime(10, 0, 0));
    EXPECT_LT(formatDbTime(early), formatDbTime(late));
    // Same second: the millisecond text extends the shorter one and so sorts after it.
    EXPECT_LT(formatDbTime(early), formatDbTime(early.addMSecs(5), DbTimePrecision::Milliseconds));
}

}  // namespace
}  // namespace palvex

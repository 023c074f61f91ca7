#include "current_properties.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "database_creation.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Two rows entered at the same moment: the subject must still appear once,
// with the row of the greater key; a later row wins over both.
TEST(CurrentProperties, EachSubjectHasExactlyOneCurrentRow) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("subjects.sdf"));
    QString error;
    ASSERT_TRUE(CreateNewDatabase(path, &error)) << error.toStdString();
    test::execSql(
        path,
        QStringLiteral(
            "insert into patsient (patsient_id, eesnimi) values (1, 'Tie'), (2, 'Later');"
            "insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal) "
            "values "
            "(10, 1, '2024-01-01 10:00:00.000', 60), (11, 1, '2024-01-01 10:00:00.000', 61), "
            "(20, 2, '2024-01-01 10:00:00.000', 70), (21, 2, '2024-01-01 10:00:00.001', 71);"));
    const auto rows = test::queryRows(
        path, QStringLiteral("select patsient.patsient_id, patsiendiomadused.kaal from patsient "
                             "join patsiendiomadused on %1 order by patsient.patsient_id")
                  .arg(QLatin1String(currentPropertiesCondition)));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("1"), QStringLiteral("61")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("2"), QStringLiteral("71")}));
}

}  // namespace
}  // namespace palvex

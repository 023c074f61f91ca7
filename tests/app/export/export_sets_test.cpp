/*
 * Tests how export sets are listed and edited on the fixture database. It covers system sets being
 * listed before user sets and refusing edits and deletion. It also covers saving a set's fields,
 * which keeps their order and keeps the rows hidden outside expert mode. The fixture's helpers
 * read a set through ReadSetFields and turn it into labels to compare, or into edits that can be
 * reordered and saved back.
 */
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "export_queries.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

class ExportSetsTest : public test::ExportFixture {
protected:
    // The labels come in the order ReadSetFields returns them. Passing expert as false leaves out
    // the fields the tests expect to be hidden, such as Firmware.
    QStringList labels(qint64 set, bool expert) {
        QStringList result;
        for (const ExportFieldRow& field : ReadSetFields(set, expert, connection_.get())) {
            result << field.label;
        }
        return result;
    }
    // Each edit keeps the stored row's id with its expression, so a list read back can be
    // reordered or trimmed and saved again. New fields in these tests use id -1 instead.
    std::vector<SetFieldEdit> edits(qint64 set, bool expert) {
        std::vector<SetFieldEdit> result;
        for (const ExportFieldRow& field : ReadSetFields(set, expert, connection_.get())) {
            result.push_back({field.id, field.expression});
        }
        return result;
    }
    // Searches the fields offered for set 0 in expert mode. An unknown label gives an empty
    // expression.
    QString expressionOf(const char* label) {
        for (const ExportFieldRow& field : ReadAvailableFields(0, true, connection_.get())) {
            if (field.label == QLatin1String(label)) {
                return field.expression;
            }
        }
        return {};
    }
};

TEST_F(ExportSetsTest, SystemSetsComeFirstAndCannotChange) {
    const qint64 own = InsertExportSet(QStringLiteral("A \"quoted\"; name"), connection_.get());
    ASSERT_GT(own, 0);
    const std::vector<ExportSetRow> sets = ReadExportSets(connection_.get());
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].name, QStringLiteral("All fields"));
    EXPECT_EQ(sets[1].name, QStringLiteral("Standard export"));
    EXPECT_EQ(sets[2].name, QStringLiteral("A \"quoted\"; name"));
    EXPECT_FALSE(sets[2].system);

    // Ids 1 and 2 belong to system sets here. Saving an empty list to set 2 and deleting set 1
    // both fail, and set 2 still lists its 26 fields.
    EXPECT_FALSE(SaveSetFields(2, {}, false, connection_.get()));
    EXPECT_FALSE(DeleteExportSet(1, connection_.get()));
    EXPECT_EQ(labels(2, false).size(), 26);
    EXPECT_EQ(ReadExportSets(connection_.get()).size(), 3u);
    EXPECT_TRUE(DeleteExportSet(own, connection_.get()));
    EXPECT_EQ(ReadExportSets(connection_.get()).size(), 2u);
}

TEST_F(ExportSetsTest, EditingKeepsOrderAndTheFieldsHiddenOutsideExpertMode) {
    const qint64 set = InsertExportSet(QStringLiteral("Mine"), connection_.get());
    ASSERT_TRUE(SaveSetFields(set,
                              {{-1, expressionOf("Frequency")},
                               {-1, expressionOf("Firmware")},
                               {-1, expressionOf("Subject name")}},
                              true, connection_.get()));
    EXPECT_EQ(labels(set, true), (QStringList{"Frequency", "Firmware", "Subject name"}));
    EXPECT_EQ(labels(set, false), (QStringList{"Frequency", "Subject name"}));
    // Frequency and Subject name are visible members of the set and are not offered again. That
    // leaves 37 − 2 available fields outside expert mode.
    EXPECT_EQ(ReadAvailableFields(set, false, connection_.get()).size(), 37u - 2u);

    // Outside expert mode: swap the two shown fields and add one; Firmware stays.
    std::vector<SetFieldEdit> shown = edits(set, false);
    // The non-expert save sends only the visible fields, now Subject name, Frequency and the added
    // Age. Firmware, which was never in that list, is kept and ends up after them.
    std::swap(shown[0], shown[1]);
    shown.push_back({-1, expressionOf("Age")});
    ASSERT_TRUE(SaveSetFields(set, shown, false, connection_.get()));
    EXPECT_EQ(labels(set, true), (QStringList{"Subject name", "Frequency", "Age", "Firmware"}));

    // Removing a field deletes its row only.
    shown = edits(set, true);
    // Drops Frequency, which sits at index 1 in Subject name, Frequency, Age, Firmware.
    shown.erase(shown.begin() + 1);
    ASSERT_TRUE(SaveSetFields(set, shown, true, connection_.get()));
    EXPECT_EQ(labels(set, true), (QStringList{"Subject name", "Age", "Firmware"}));
    // Packs the count of distinct positions and their minimum and maximum into one string. "3:1-3"
    // shows that the three remaining rows hold positions 1 to 3 with no gap.
    EXPECT_EQ(
        test::queryRows(
            databasePath_,
            QStringLiteral("select count(distinct jarjekord) || ':' || min(jarjekord) || '-' || "
                           "max(jarjekord) from expordivaljad "
                           "where expordigrupp_id = %1")
                .arg(set))[0][0],
        QStringLiteral("3:1-3"));
}

}  // namespace
}  // namespace palvex

// The measuring-set builder on a real database file: limits and their messages,
// the snapshot it refers to, positions, the show flags, and the unfinished set
// kept across program runs.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "FakeDeviceTest.h"
#include "ProtocolBuilder.h"
#include "protocol_fixture.h"

namespace palvex {
namespace {

class ProtocolBuilderTest : public test::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        // Cleared because a default-constructed builder resumes the set this setting names (see
        // the restart test), so a value left by another test would leak into this one.
        WriteSetting(keys::uitweaks::LastUnfinishedProtocol, QString());
        // These counts cover the highest keys the limit test reaches: subject 55 (30 selected plus
        // 25 listed) and pattern 51.
        test::SeedProtocolData(55, 52);
    }

    // Keys for indices from through from + count - 1; a count of 0 gives an empty list.
    static std::vector<qint64> subjectKeys(int from, int count) {
        std::vector<qint64> keys;
        for (int i = from; i < from + count; ++i) {
            keys.push_back(test::SubjectKey(i));
        }
        return keys;
    }
    static std::vector<qint64> patternKeys(int from, int count) {
        std::vector<qint64> keys;
        for (int i = from; i < from + count; ++i) {
            keys.push_back(test::PatternKey(i));
        }
        return keys;
    }
    // Each entry is the surname, '@' and the position, e.g. "04@2", so an order check also proves
    // that positions start at 1 and have no gaps.
    static QStringList subjectNames(const ProtocolBuilder& builder) {
        QStringList names;
        for (const ProtocolSubjectRow& row : builder.Subjects()) {
            names << row.surname + QLatin1Char('@') + QString::number(row.position);
        }
        return names;
    }
};

TEST_F(ProtocolBuilderTest, LimitsAreCheckedBeforeAnythingIsAdded) {
    enum class Step { One, All };
    struct Row {
        const char* name;
        ProtocolList list;
        int selectedBefore;
        Step step;
        int added;  // the number the step tries to add
        bool accepted;
        const char* message;  // empty: none
    };
    // Every bulk step is all or nothing: 30 selected plus 25 listed would make 55, past 50, so
    // none are added, while 30 plus 20 makes exactly 50 and all are accepted.
    const Row rows[] = {
        {"the 50th subject is added", ProtocolList::Subjects, 49, Step::One, 1, true, ""},
        {"the 51st subject is refused", ProtocolList::Subjects, 50, Step::One, 1, false,
         "Maximum 50 subjects allowed to upload."},
        {">> with 30 selected and 25 listed adds none", ProtocolList::Subjects, 30, Step::All, 25,
         false, "Maximum 50 subjects allowed to upload."},
        {">> with 30 selected and 20 listed adds all", ProtocolList::Subjects, 30, Step::All, 20,
         true, ""},
        {"the 50th pattern is added", ProtocolList::Patterns, 49, Step::One, 1, true, ""},
        {"the 51st pattern is refused", ProtocolList::Patterns, 50, Step::One, 1, false,
         "Maximum 50 patterns allowed to upload."},
        {">> patterns 48 + 3 adds none", ProtocolList::Patterns, 48, Step::All, 3, false,
         "Maximum 50 patterns allowed to upload."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh builder per row; Memory::None is used here, whereas the restart test relies on
        // the default constructor resuming a stored set.
        ProtocolBuilder builder(ProtocolBuilder::Memory::None);
        const bool subjects = row.list == ProtocolList::Subjects;
        // The prefill starts at key 1, so the step's keys, from selectedBefore + 1 on, are not yet
        // in the set and cannot be refused as duplicates.
        ASSERT_TRUE(subjects ? builder.AddSubjects(subjectKeys(1, row.selectedBefore))
                             : builder.AddPatterns(patternKeys(1, row.selectedBefore)));
        // Drops any message from the prefill so only the step's message is compared.
        sink_.shown.clear();
        const int next = row.selectedBefore + 1;
        bool accepted = false;
        if (row.step == Step::One) {
            accepted = subjects ? builder.AddSubject(test::SubjectKey(next))
                                : builder.AddPattern(test::PatternKey(next));
        } else {
            accepted = subjects ? builder.AddSubjects(subjectKeys(next, row.added))
                                : builder.AddPatterns(patternKeys(next, row.added));
        }
        EXPECT_EQ(accepted, row.accepted);
        const std::size_t count = subjects ? builder.Subjects().size() : builder.Patterns().size();
        // A refused step leaves the count as it was, e.g. 30 stays 30 after the refused 25; an
        // accepted one adds exactly row.added.
        EXPECT_EQ(count, static_cast<std::size_t>(row.selectedBefore + (accepted ? row.added : 0)));
        // Messages are joined with newlines; a row with "" expects that nothing was shown.
        EXPECT_EQ(sink_.shown.join(QLatin1Char('\n')), QString::fromUtf8(row.message));
    }
}

TEST_F(ProtocolBuilderTest, TheNewestPropertySnapshotIsListedOnceAndReferenced) {
    int listed = 0;
    // The source list must hold the first subject once, with the id and description of its newest
    // property snapshot.
    for (const ProtocolSubjectRow& row : SubjectsOutsideProtocol(0, 0)) {
        if (row.personId == test::SubjectKey(1)) {
            ++listed;
            EXPECT_EQ(row.propertiesId, test::kNewestSnapshotOfFirst);
            EXPECT_EQ(row.description, QStringLiteral("newest"));
        }
    }
    EXPECT_EQ(listed, 1);

    ProtocolBuilder builder(ProtocolBuilder::Memory::None);
    ASSERT_TRUE(builder.AddSubject(test::SubjectKey(1)));
    // The set's link row stores that snapshot's id, and this set has exactly one such row.
    EXPECT_EQ(test::Rows(QStringLiteral("select patsiendiomadused from patsient_protokollis "
                                        "where protokoll = %1")
                             .arg(builder.Key())),
              QStringList{QString::number(test::kNewestSnapshotOfFirst)});
    // Asked with the builder's key, the source list leaves out subjects already in that set.
    for (const ProtocolSubjectRow& row : SubjectsOutsideProtocol(builder.Key(), 0)) {
        EXPECT_NE(row.personId, test::SubjectKey(1)) << "an added subject leaves the source list";
    }
    EXPECT_FALSE(builder.AddSubject(test::SubjectKey(1))) << "a subject is in a set once";
}

TEST_F(ProtocolBuilderTest, AddsAfterTheCurrentRowAndKeepsPositionsDense) {
    ProtocolBuilder builder(ProtocolBuilder::Memory::None);
    ASSERT_TRUE(builder.AddSubjects(subjectKeys(1, 3)));
    // With a row index the subject goes in after that row: after 01, 02, 03 at positions 1 to 3,
    // key 4 placed after row 0 takes position 2 and pushes 02 and 03 to 3 and 4.
    ASSERT_TRUE(builder.AddSubject(test::SubjectKey(4), 0));
    EXPECT_EQ(subjectNames(builder), QStringList({"01@1", "04@2", "02@3", "03@4"}));
    // Row 3 (03) moves up one place, swapping with 02, and both positions are renumbered.
    ASSERT_TRUE(builder.MoveSubject(3, -1));
    EXPECT_EQ(subjectNames(builder), QStringList({"01@1", "04@2", "03@3", "02@4"}));
    EXPECT_FALSE(builder.MoveSubject(0, -1)) << "the first row has no row above";
    // Removing row 0 renumbers the rest from 1, so the positions stay dense.
    ASSERT_TRUE(builder.RemoveSubject(0));
    EXPECT_EQ(subjectNames(builder), QStringList({"04@1", "03@2", "02@3"}));
    ASSERT_TRUE(builder.RemoveAllSubjects());
    EXPECT_TRUE(builder.Subjects().empty());
}

TEST_F(ProtocolBuilderTest, AddingAPatternSetsItsShowFlagsToTheCurrentDefaults) {
    // The five flags are written in the column order of the query below, so the expected row reads
    // "1|0|1|1|0".
    WriteSetting(keys::meter::ShowFrequency, QStringLiteral("1"));
    WriteSetting(keys::meter::ShowDecrement, QStringLiteral("0"));
    WriteSetting(keys::meter::ShowStiffness, QStringLiteral("1"));
    WriteSetting(keys::meter::ShowCreepability, QStringLiteral("1"));
    WriteSetting(keys::meter::ShowRelaxation, QStringLiteral("0"));
    ProtocolBuilder builder(ProtocolBuilder::Memory::None);
    ASSERT_TRUE(builder.AddPattern(test::PatternKey(2)));
    const QString flags = QStringLiteral(
        "select showfrequency, showdecrement, showstiffness, showcreepability, showrelaxation "
        "from profiil_patternis where pattern = %1");
    // Pattern 2 has two position rows, each with its five flags joined by '|', and both take the
    // current settings.
    EXPECT_EQ(test::Rows(flags.arg(test::PatternKey(2))), QStringList({"1|0|1|1|0", "1|0|1|1|0"}));
    EXPECT_EQ(test::Rows(flags.arg(test::PatternKey(3))), QStringList({"0|0|0|0|0", "0|0|0|0|0"}))
        << "other patterns keep their flags";
}

TEST_F(ProtocolBuilderTest, EveryWriterStoresAFullCreationDateTime) {
    // Today's date as yyyy-MM-dd, a space and hh:mm:ss, anchored at both ends, so a stored date
    // without a time fails.
    const QRegularExpression fullDateTime(
        QStringLiteral("^%1 \\d\\d:\\d\\d:\\d\\d$")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    struct Row {
        const char* name;
        std::function<bool(ProtocolBuilder&)> write;
    };
    // Each writer runs on a fresh builder, so each kind of first write must create the set's row
    // and store its creation time.
    const Row rows[] = {
        {"operator chosen", [](ProtocolBuilder& b) { return b.ChooseOperator("Dr. Kask"); }},
        {"address chosen", [](ProtocolBuilder& b) { return b.ChoosePlace("Tartu"); }},
        {"pattern added", [](ProtocolBuilder& b) { return b.AddPattern(test::PatternKey(1)); }},
        {"subject added", [](ProtocolBuilder& b) { return b.AddSubject(test::SubjectKey(1)); }},
        {"named for upload", [](ProtocolBuilder& b) { return b.NameForUpload(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProtocolBuilder builder(ProtocolBuilder::Memory::None);
        ASSERT_TRUE(row.write(builder));
        const QStringList created =
            test::Rows(QStringLiteral("select loodud from protokoll where protokoll_id = %1")
                           .arg(builder.Key()));
        // Exactly one protocol row for the key; none would mean the write did not create the set.
        ASSERT_EQ(created.size(), 1);
        EXPECT_TRUE(fullDateTime.match(created.front()).hasMatch())
            << created.front().toStdString();
    }
}

TEST_F(ProtocolBuilderTest, ARestartContinuesTheUnfinishedSetUntilCleared) {
    qint64 key = 0;
    {
        // Default constructed, so the set is kept in the settings; the scope ends this builder
        // before the restart below.
        ProtocolBuilder builder;
        builder.SetPlace(QStringLiteral("Tartu"));
        ASSERT_TRUE(builder.ChooseOperator(QStringLiteral("Dr. Kask")));
        ASSERT_TRUE(builder.AddSubjects(subjectKeys(3, 3)));
        // Moves row 0 (03) down one place, giving 04, 03, 05, the order the restarted builder must
        // show.
        ASSERT_TRUE(builder.MoveSubject(0, 1));
        ASSERT_TRUE(builder.AddPatterns(patternKeys(7, 2)));
        key = builder.Key();
    }
    // A second default-constructed builder resumes the set named by the setting the first one
    // left.
    ProtocolBuilder restarted;
    EXPECT_EQ(restarted.Key(), key);
    EXPECT_EQ(restarted.Place(), QStringLiteral("Tartu"));
    EXPECT_EQ(restarted.Operator(), QStringLiteral("Dr. Kask"));
    EXPECT_EQ(subjectNames(restarted), QStringList({"04@1", "03@2", "05@3"}));
    ASSERT_EQ(restarted.Patterns().size(), 2u);
    EXPECT_EQ(restarted.Patterns()[1].patternId, test::PatternKey(8));

    restarted.Clear();
    // After Clear, a new builder starts at key 0, so the setting no longer names the old set.
    EXPECT_EQ(ProtocolBuilder().Key(), 0);
    EXPECT_EQ(test::Rows(QStringLiteral("select count(*) from patsient_protokollis "
                                        "where protokoll = %1")
                             .arg(key)),
              QStringList{"3"})
        << "a cleared set stays in the database";
}

TEST(ListOrders, SortSourceRowsAsStoredInTheSettings) {
    auto rowOf = [](qint64 id, const char* first, int position) {
        ProtocolSubjectRow row;
        row.personId = id;
        row.firstName = QString::fromUtf8(first);
        row.customPosition = position;
        return row;
    };
    // Ids 2, 3 and 1, with first names bert, Anna and Cecil and custom positions 3, 0 and 1.
    const std::vector<ProtocolSubjectRow> rows{rowOf(2, "bert", 3), rowOf(3, "Anna", 0),
                                               rowOf(1, "Cecil", 1)};
    struct Row {
        const char* setting;
        std::vector<qint64> expected;
    };
    // A->Z expects Anna, bert, Cecil (3, 2, 1), so names compare without case; a case-sensitive
    // order would put lowercase bert last. The creation-date orders follow the id, and an unknown
    // setting keeps the input order 2, 3, 1.
    const Row orders[] = {
        {"A->Z", {3, 2, 1}},         {"Z->A", {1, 2, 3}},
        {"CreationDate", {1, 2, 3}}, {"CreationDateDesc", {3, 2, 1}},
        {"Custom", {1, 2, 3}},       {"anything else", {2, 3, 1}},
    };
    for (const Row& order : orders) {
        SCOPED_TRACE(order.setting);
        std::vector<ProtocolSubjectRow> sorted = rows;
        SortSubjects(sorted, ListOrderFromSetting(QString::fromUtf8(order.setting)));
        std::vector<qint64> ids;
        for (const ProtocolSubjectRow& row : sorted) {
            ids.push_back(row.personId);
        }
        EXPECT_EQ(ids, order.expected);
    }
}

}  // namespace
}  // namespace palvex

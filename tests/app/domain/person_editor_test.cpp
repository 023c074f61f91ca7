// Subjects without windows: the checks of saving, the dated properties rows,
// the diagnosis note, groups and the merge of subjects, on real database files.
#include <gtest/gtest.h>

#include "fixture_database.h"
#include "person_editor.h"
#include "settings.h"

namespace palvex {
namespace {

// A fixed day passed to validation and saving, so that the birth date limits do not depend on the
// clock.
const QDate kToday(2026, 6, 15);

// A subject that passes every check with full data required. Each validation case changes only one
// or two of its fields.
PersonInput complete() {
    PersonInput input;
    input.firstName = QStringLiteral("Mari");
    input.surname = QStringLiteral("Maasikas");
    input.birthDate = QDate(1980, 1, 1);
    input.weight = 60;
    input.height = 170;
    input.gender = 2;
    return input;
}

TEST(PersonValidation, ChecksInOrderWithTheirMessages) {
    const QString name = QStringLiteral("Please enter a name for subject.");
    const QString birth = QStringLiteral("Birth date is not valid");
    // The checks run in this order: first name, surname, birth date, weight, height, gender. The
    // first failure is the one returned, so a case that breaks two fields expects the earlier one.
    // Both names share one message. Without full data only the first name is checked. The birth
    // date must be before today and at most 54750 days earlier: 54750 passes and 54751 fails.
    const struct {
        const char* rule;
        bool fullData;
        void (*change)(PersonInput&);
        std::optional<PersonField> field;
        QString message;
    } cases[] = {
        {"complete data passes", true, [](PersonInput&) {}, std::nullopt, {}},
        {"blank first name", true, [](PersonInput& p) { p.firstName = QStringLiteral("  "); },
         PersonField::FirstName, name},
        {"first name needed without full data too", false,
         [](PersonInput& p) { p = PersonInput{}; }, PersonField::FirstName, name},
        {"first name alone suffices without full data",
         false,
         [](PersonInput& p) { p = PersonInput{}, p.firstName = QStringLiteral("A"); },
         std::nullopt,
         {}},
        {"surname before everything else", true,
         [](PersonInput& p) { p.surname = QStringLiteral(" "), p.weight = 0, p.gender = 0; },
         PersonField::Surname, name},
        {"no birth date", true, [](PersonInput& p) { p.birthDate = QDate(); },
         PersonField::BirthDate, birth},
        {"born today", true, [](PersonInput& p) { p.birthDate = kToday; }, PersonField::BirthDate,
         birth},
        {"born in the future", true, [](PersonInput& p) { p.birthDate = kToday.addDays(3); },
         PersonField::BirthDate, birth},
        {"exactly 54750 days ago is accepted",
         true,
         [](PersonInput& p) { p.birthDate = kToday.addDays(-54750); },
         std::nullopt,
         {}},
        {"one day earlier is refused", true,
         [](PersonInput& p) { p.birthDate = kToday.addDays(-54751); }, PersonField::BirthDate,
         birth},
        {"birth date before weight", true,
         [](PersonInput& p) { p.birthDate = QDate(), p.weight = 0; }, PersonField::BirthDate,
         birth},
        {"weight before height", true, [](PersonInput& p) { p.weight = 0, p.height = 0; },
         PersonField::Weight, QStringLiteral("Please enter valid weight for subject.")},
        {"negative weight", true, [](PersonInput& p) { p.weight = -1; }, PersonField::Weight,
         QStringLiteral("Please enter valid weight for subject.")},
        {"height before gender", true, [](PersonInput& p) { p.height = 0, p.gender = 0; },
         PersonField::Height, QStringLiteral("Please enter valid heigth for subject.")},
        {"no gender", true, [](PersonInput& p) { p.gender = 0; }, PersonField::Gender,
         QStringLiteral("Please enter subject gender.")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // Each case starts again from the complete subject, so only its own change decides the
        // result.
        PersonInput input = complete();
        row.change(input);
        const auto failure = ValidatePerson(input, row.fullData, kToday);
        // Asserted first, so that a mismatch never dereferences an empty expected field.
        ASSERT_EQ(failure.has_value(), row.field.has_value());
        if (failure) {
            EXPECT_EQ(failure->field, *row.field);
            EXPECT_EQ(failure->message, row.message);
        }
    }
}

TEST(PersonValidation, BodyMassIndex) {
    // The index is weight over height in metres squared: 70.4 / 1.806² ≈ 21.58, and 80 / 2² = 20.
    // A zero height gives 0 instead of a division by zero.
    EXPECT_NEAR(BodyMassIndex(70.4, 180.6), 21.58, 0.005);
    EXPECT_DOUBLE_EQ(BodyMassIndex(80, 200), 20);
    EXPECT_DOUBLE_EQ(BodyMassIndex(80, 0), 0) << "no height, no index";
}

// Full data is required in every test of this fixture unless a test turns it off.
class PersonEditing : public test::FixtureDatabase {
protected:
    void SetUp() override {
        FixtureDatabase::SetUp();
        WriteSetting(QStringLiteral("uitweaks.PersonsFullDataRequired"), QStringLiteral("1"));
    }
    // Counts a subject's patsiendiomadused rows. A properties change adds a row, so the count
    // shows whether one was written.
    int propertiesRows(qint64 person) const {
        return value(QStringLiteral("select count(*) from patsiendiomadused where patsient = ") +
                     QString::number(person))
            .toInt();
    }
    // The newest properties row: profession, weight, height, description, BMI, side.
    QStringList newest(qint64 person) const {
        return test::queryRows(
                   path_, QStringLiteral("select profesioon, kaal, pikkus, kirjeldus, "
                                         "round(BMI, 2), dominantside from patsiendiomadused "
                                         "where patsient = %1 order by sisestatud desc limit 1")
                              .arg(person))
            .at(0);
    }
};

TEST_F(PersonEditing, SavingUntouchedPropertiesAddsNoRow) {
    PersonEditor editor;
    editor.Load(100);
    ASSERT_TRUE(editor.Exists());
    // Loaded() holds the stored values, so unchanged input reports no property change. A change to
    // the name alone updates patsient and adds no properties row.
    PersonInput input = editor.Loaded();
    EXPECT_FALSE(editor.PropertiesChanged(input));
    input.firstName = QStringLiteral("Marie");
    EXPECT_TRUE(editor.PersonChanged(input));
    EXPECT_TRUE(editor.Save(input, kToday).stored);
    EXPECT_EQ(propertiesRows(100), 1);
    EXPECT_EQ(value(QStringLiteral("select eesnimi from patsient where patsient_id = 100")),
              QStringLiteral("Marie"));
}

TEST_F(PersonEditing, ChangedPropertiesAddARowRoundedWithBmiAndHistory) {
    PersonEditor editor;
    editor.Load(100);
    PersonInput input = editor.Loaded();
    input.weight = 70.4;
    input.height = 180.6;
    input.dominantSide = 2;
    input.description = QStringLiteral("Runner's knee");
    ASSERT_TRUE(editor.Save(input, kToday).stored);
    EXPECT_EQ(propertiesRows(100), 2);
    // Weight and height are stored rounded, as 70 and 181. The BMI 21.58 comes from the unrounded
    // 70.4 and 180.6; the rounded values would give about 21.37.
    EXPECT_EQ(newest(100), (QStringList{QString(), QStringLiteral("70"), QStringLiteral("181"),
                                        QStringLiteral("Runner's knee"), QStringLiteral("21.58"),
                                        QStringLiteral("2")}));
    // After saving, the editor reloads. The earlier row moves into History with a period that
    // starts at its own entry time.
    ASSERT_EQ(editor.History().size(), 1u) << "the first row became history";
    EXPECT_EQ(editor.History()[0].properties.id, 110);
    EXPECT_TRUE(editor.History()[0].period.startsWith(QStringLiteral("01.01.2026 09:00 - ")));
    EXPECT_EQ(editor.History()[0].sideWord, QStringLiteral("not specified"));
    EXPECT_FALSE(editor.PropertiesChanged(editor.Loaded())) << "reloaded after saving";

    // Saved twice within a moment, the newest row is still the one just written.
    input = editor.Loaded();
    input.profession = QStringLiteral("Coach");
    ASSERT_TRUE(editor.Save(input, kToday).stored);
    EXPECT_EQ(newest(100).at(0), QStringLiteral("Coach"));
    EXPECT_EQ(editor.Loaded().profession, QStringLiteral("Coach"));
    ASSERT_EQ(editor.History().size(), 2u);
    // History lists the newest earlier row first. That is now the row from the first save, whose
    // dominant side 2 reads as Right.
    EXPECT_EQ(editor.History()[0].sideWord, QStringLiteral("Right"));
}

// With full data off, a first name is enough. Load(0) prepares a new key before anything is
// stored.
TEST_F(PersonEditing, NewSubjectWithFirstNameOnly) {
    WriteSetting(QStringLiteral("uitweaks.PersonsFullDataRequired"), QStringLiteral("0"));
    PersonEditor editor;
    editor.Load(0);
    EXPECT_FALSE(editor.Exists());
    const qint64 id = editor.Id();
    EXPECT_GT(id, 0) << "a new key";
    PersonInput input;
    input.firstName = QStringLiteral(" Ann ");
    ASSERT_TRUE(editor.Save(input, kToday).stored);
    EXPECT_TRUE(editor.Exists());
    EXPECT_EQ(test::queryRows(path_, QStringLiteral("select eesnimi, perenimi, sugu, synniaeg "
                                                    "from patsient where patsient_id = %1")
                                         .arg(id))
                  .at(0),
              (QStringList{QStringLiteral("Ann"), QString(), QStringLiteral("0"),
                           QStringLiteral("1899-12-31 00:00:00")}));
    EXPECT_EQ(propertiesRows(id), 1) << "a new subject always gets properties";
    EXPECT_FALSE(editor.Loaded().birthDate.isValid()) << "shown empty";
}

// An unknown key passed to Load is kept for the new subject. A refused save returns the failing
// field and writes no patsient row.
TEST_F(PersonEditing, RefusedSubjectIsNotWritten) {
    PersonEditor editor;
    editor.Load(4242);
    EXPECT_EQ(editor.Id(), 4242) << "the caller's key is kept";
    PersonInput input = complete();
    input.gender = 0;
    const auto outcome = editor.Save(input, kToday);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->field, PersonField::Gender);
    EXPECT_EQ(value(QStringLiteral("select count(*) from patsient where patsient_id = 4242")),
              QStringLiteral("0"));
}

TEST_F(PersonEditing, NoteKeepsTheOtherPropertiesAndTheDominantSide) {
    test::execSql(path_, QStringLiteral("update patsiendiomadused set dominantside = 1, "
                                        "profesioon = 'Nurse', BMI = 20.76, kirjeldus = ' Old ' "
                                        "where patsiendiomadused_id = 110"));
    // LoadNoteSubject builds displayName from this caption template. The template is set back to
    // '%f %s' once the name is checked.
    WriteSetting(QStringLiteral("uitweaks.PatientObjectCaption"), QStringLiteral("%S, %f"));
    NoteSubject subject = LoadNoteSubject(100);
    EXPECT_EQ(subject.displayName, QStringLiteral("Mari, Maasikas"));
    EXPECT_EQ(subject.description, QStringLiteral("Old"));
    WriteSetting(QStringLiteral("uitweaks.PatientObjectCaption"), QStringLiteral("%f %s"));

    // ConfirmNote returns the trimmed text. A note equal to the stored description, or a blank
    // one, writes no row; the blank one returns an empty string.
    EXPECT_EQ(ConfirmNote(subject, QStringLiteral(" Old\n")), QStringLiteral("Old"));
    EXPECT_EQ(ConfirmNote(subject, QStringLiteral("  ")), QString());
    EXPECT_EQ(propertiesRows(100), 1) << "an unchanged or empty note stores nothing";

    // A changed note adds a properties row. It copies profession, weight, height, BMI and dominant
    // side from the newest row and replaces only the description.
    EXPECT_EQ(ConfirmNote(subject, QStringLiteral(" Sore calf ")), QStringLiteral("Sore calf"));
    EXPECT_EQ(propertiesRows(100), 2);
    EXPECT_EQ(newest(100), (QStringList{QStringLiteral("Nurse"), QStringLiteral("60"),
                                        QStringLiteral("170"), QStringLiteral("Sore calf"),
                                        QStringLiteral("20.76"), QStringLiteral("1")}));
}

// GroupsAvailableTo offers public groups the subject is not in, sorted by name, and never the
// hidden group 7. GroupsText joins the subject's groups with '; '. DeleteGroup also removes the
// membership rows.
TEST_F(PersonEditing, GroupMembership) {
    const qint64 sport = InsertGroup(QStringLiteral("Sport"));
    const qint64 clinic = InsertGroup(QStringLiteral("Clinic"));
    test::execSql(path_, QStringLiteral("insert into patsientidegrupp values (7, 'Hidden', 0)"));
    auto names = [](const std::vector<PersonGroup>& groups) {
        QStringList list;
        for (const PersonGroup& g : groups) {
            list << g.name;
        }
        return list;
    };
    EXPECT_EQ(names(GroupsAvailableTo(100)),
              (QStringList{QStringLiteral("Clinic"), QStringLiteral("Sport")}))
        << "public groups only, by name";
    ASSERT_TRUE(AddToGroup(100, sport));
    ASSERT_TRUE(AddToGroup(100, clinic));
    EXPECT_TRUE(GroupsAvailableTo(100).empty());
    PersonEditor editor;
    editor.Load(100);
    EXPECT_EQ(editor.GroupsText(), QStringLiteral("Clinic; Sport"));

    ASSERT_TRUE(RemoveFromGroup(100, clinic));
    EXPECT_EQ(names(GroupsOfPerson(100)), QStringList{QStringLiteral("Sport")});
    ASSERT_TRUE(RenameGroup(sport, QStringLiteral("Athletes")));
    EXPECT_EQ(names(GroupsOfPerson(100)), QStringList{QStringLiteral("Athletes")});
    ASSERT_TRUE(DeleteGroup(sport));
    EXPECT_TRUE(GroupsOfPerson(100).empty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from patsient_grupis")), QStringLiteral("0"));
}

class PersonMerging : public PersonEditing {
protected:
    void SetUp() override {
        // Besides the fixture's subject 100, adds subjects 300 to 302 with one properties row
        // each. It also adds two public groups with three memberships and a protocol entry that
        // reaches 302 only through its properties row 312.
        PersonEditing::SetUp();
        // Subjects 300..302 (301 in two groups), each with properties; 302 also
        // has a series through its properties row.
        test::execSql(
            path_,
            QStringLiteral("insert into patsient (patsient_id, eesnimi, perenimi) values "
                           "(300, 'Ann', 'A'), (301, 'Bob', 'B'), (302, 'Cid', 'C');"
                           "insert into patsiendiomadused (patsiendiomadused_id, patsient, "
                           "sisestatud) values (310, 300, '2026-02-01 10:00:00.000'), "
                           "(311, 301, '2026-02-02 10:00:00.000'), "
                           "(312, 302, '2026-02-03 10:00:00.000');"
                           "insert into patsientidegrupp values (320, 'G1', 1), "
                           "(321, 'G2', 1);"
                           "insert into patsient_grupis (patsient_grupis_id, patsient, "
                           "patsientidegrupp) values (330, 301, 320), (331, 301, 321), "
                           "(332, 300, 320);"
                           "insert into patsient_protokollis (patsient_protokollis_id, "
                           "protokoll, patsiendiomadused, indeks) values (340, 150, 312, 2);"));
    }
};

TEST_F(PersonMerging, KeepsOneSubjectWithEveryPropertiesRow) {
    // An empty string means success. The kept subject 300 takes every properties row, and the
    // other subjects are removed.
    EXPECT_EQ(MergeSelection({300, 301, 302}, 300), QString());
    EXPECT_EQ(test::queryRows(path_, QStringLiteral("select patsient_id from patsient "
                                                    "where patsient_id >= 300")),
              (std::vector<QStringList>{{QStringLiteral("300")}}));
    EXPECT_EQ(propertiesRows(300), 3);
    // Of the three memberships only the kept subject's own one to 320 remains; both of 301's are
    // gone.
    EXPECT_EQ(test::queryRows(path_, QStringLiteral("select patsient, patsientidegrupp "
                                                    "from patsient_grupis")),
              (std::vector<QStringList>{{QStringLiteral("300"), QStringLiteral("320")}}));
    // The protocol entry points at properties row 312, which moved to 300, so it now belongs to
    // the kept subject.
    EXPECT_EQ(value(QStringLiteral("select o.patsient from patsient_protokollis pp join "
                                   "patsiendiomadused o on o.patsiendiomadused_id = "
                                   "pp.patsiendiomadused where pp.patsient_protokollis_id = 340")),
              QStringLiteral("300"))
        << "the series now belongs to the kept subject";
}

TEST_F(PersonMerging, FailureHalfwayChangesNothing) {
    // The last of the three statements is refused.
    test::execSql(path_, QStringLiteral("create trigger refuse before delete on patsient "
                                        "begin select raise(abort, 'refused by test'); end"));
    // The whole database content is compared, so any statement that ran before the refusal must
    // have been rolled back.
    const QStringList before = test::dumpContent(path_);
    const QString error = MergeSelection({300, 301, 302}, 302);
    EXPECT_TRUE(error.contains(QStringLiteral("refused by test"))) << error.toStdString();
    EXPECT_EQ(test::dumpContent(path_), before);
}

TEST_F(PersonMerging, RefusesASelectionWithoutTheKeptSubjectOrAnOther) {
    // The kept subject must be in the selection, and a selection needs two distinct subjects. A
    // refusal returns a message and moves no rows.
    EXPECT_FALSE(MergeSelection({300, 301}, 302).isEmpty());
    EXPECT_FALSE(MergeSelection({300, 300}, 300).isEmpty());
    EXPECT_EQ(propertiesRows(301), 1);
}

TEST_F(PersonMerging, ListsLiveSubjectsWithPropertiesInTheAskedOrder) {
    auto ids = [](qint64 group, PersonOrder order) {
        std::vector<qint64> list;
        for (const PersonListEntry& p : ListPersons(group, order)) {
            list.push_back(p.id);
        }
        return list;
    };
    // Group 0 lists every subject that is not deleted; group 320 lists only its members 300 and
    // 301.
    EXPECT_EQ(ids(0, PersonOrder::CreationDate), (std::vector<qint64>{100, 300, 301, 302}))
        << "101 is deleted";
    EXPECT_EQ(ids(0, PersonOrder::ZtoA), (std::vector<qint64>{100, 302, 301, 300}));
    EXPECT_EQ(ids(320, PersonOrder::CreationDateDesc), (std::vector<qint64>{301, 300}));
    EXPECT_EQ(PersonOrderFromSetting(QStringLiteral("Z->A")), PersonOrder::ZtoA);
    // A setting text that names no order reads as Custom.
    EXPECT_EQ(PersonOrderFromSetting(QStringLiteral("zz")), PersonOrder::Custom);
}

}  // namespace
}  // namespace palvex

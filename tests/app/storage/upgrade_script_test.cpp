/*
 * Checks how parseUpgradeScript splits an upgrade script into per-version sections of statements,
 * that the built-in script forms an unbroken chain of versions, and that versions compare part by
 * part as numbers.
 */
#include "upgrade_script.h"

#include <gtest/gtest.h>

#include "database_version.h"
#include "storage_scripts.h"

namespace palvex {
namespace {

TEST(UpgradeScript, StatementsEndAtTheFirstLineWithASemicolon) {
    // The header before the first UPDATE_FOR marker belongs to no section, and a comment after a
    // marker stays with the next statement. A statement ends at the first line containing a
    // semicolon, even one inside quotes, so 'x;' splits the update in two. Each statement is
    // trimmed: this drops the blank line and the indent of e = 2 but keeps inner line breaks.
    const auto sections =
        parseUpgradeScript(QStringLiteral("-- header\n"
                                          "-- UPDATE_FOR 1.0.1\n"
                                          "-- comment\n"
                                          "update a\n"
                                          "  set b = 1;\n"
                                          "\n"
                                          "update c set d = 'x;' ,\n"
                                          "  e = 2;\n"
                                          "-- UPDATE_FOR 1.0.2\n"
                                          "drop table f;\n"));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].fromVersion, QStringLiteral("1.0.1"));
    EXPECT_EQ(sections[0].statements,
              (QStringList{QStringLiteral("-- comment\nupdate a\n  set b = 1;"),
                           QStringLiteral("update c set d = 'x;' ,"), QStringLiteral("e = 2;")}));
    EXPECT_EQ(sections[1].statements, QStringList{QStringLiteral("drop table f;")});
}

// The built-in script: consecutive sections from the template version to the
// program's, each ending by raising the version to the next section's.
TEST(UpgradeScript, BuiltInSectionsChainUpToTheProgramVersion) {
    const auto sections = parseUpgradeScript(upgradeScript());
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.front().fromVersion, QStringLiteral("1.0.28"));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const QString next =
            i + 1 < sections.size() ? sections[i + 1].fromVersion : ProgramDatabaseVersion();
        ASSERT_FALSE(sections[i].statements.isEmpty());
        const QString last = sections[i].statements.last();
        // The last statement must set sisemine_vaartus to the next section's version, or, for the
        // last section, to ProgramDatabaseVersion(), in the row with liik = 'versioon'.
        EXPECT_TRUE(
            last.contains(QStringLiteral("set sisemine_vaartus = '") + next + QLatin1Char('\'')))
            << sections[i].fromVersion.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral("where liik = 'versioon';")));
        // Each section must raise the version, so the chain can neither repeat a version nor go
        // back.
        EXPECT_EQ(compareDatabaseVersions(sections[i].fromVersion, next), -1);
    }
}

TEST(DatabaseVersion, ComparesPartsAsNumbers) {
    // 1.0.9 comes before 1.0.10 only when parts compare as numbers; compared as text, 9 would sort
    // after 1.
    EXPECT_EQ(compareDatabaseVersions(QStringLiteral("1.0.9"), QStringLiteral("1.0.10")), -1);
    EXPECT_EQ(compareDatabaseVersions(QStringLiteral("1.0.47"), QStringLiteral("1.0.46")), 1);
    EXPECT_EQ(compareDatabaseVersions(QStringLiteral("1.0.46"), QStringLiteral("1.0.46")), 0);
}

}  // namespace
}  // namespace palvex

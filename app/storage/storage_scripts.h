#pragma once

#include <QString>

// The SQL scripts built into the program.
namespace palvex {

// The schema and initial rows of a new database at the template version.
QString templateScript();
// The statements every connection runs after opening (foreign keys, WAL, busy time-out).
QString connectionSettingsSql();
// The upgrade sections, each starting with its "-- UPDATE_FOR x.y.z" line.
QString upgradeScript();

}  // namespace palvex

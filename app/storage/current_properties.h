#pragma once

// A subject's current properties are its properties row with the newest
// "sisestatud"; of rows entered at the same moment the one with the greatest
// key wins, so a join on this condition gives every subject exactly one row.
// Use as: ... from patsient join patsiendiomadused on <this condition> ...
namespace palvex {

inline constexpr const char* currentPropertiesCondition =
    "patsiendiomadused.patsiendiomadused_id = ("
    "select newest.patsiendiomadused_id from patsiendiomadused newest "
    "where newest.patsient = patsient.patsient_id "
    "order by newest.sisestatud desc, newest.patsiendiomadused_id desc limit 1)";

}  // namespace palvex

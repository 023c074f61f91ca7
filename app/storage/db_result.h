#pragma once

namespace palvex {

// Results of the persistent-object operations.
enum DbResult {
    dbNoConnection = 0,
    dbNothing = 1,  // nothing found or nothing changed
    dbFailed = 2,
    dbDone = 3,
    dbNothingToDo = 4,  // no statement could be composed
};

// Negative results of TMyUpdateQuery::Execute; zero or more is the count of rows affected.
enum ExecuteResult {
    execNoConnection = -2,
    execNoStatement = -3,
    execFailed = -4,
};

}  // namespace palvex

#pragma once

#include <QString>
#include <QtGlobal>

namespace palvex {

// What the results browser hands to the acceleration-signal graph and its
// export: the result whose graph is shown and the texts of the graph's footer,
// built from the current row of the results grid.
struct AccelerationGraphRequest {
    qint64 resultId = -1;
    QString subjectName;
    QString parameterLine;
    QString tapTimeText;
    QString measurementTimeText;
    QString deviceSerial;
    QString profileText;
};

}  // namespace palvex

#pragma once

#include "TfGroupChoice.h"

// "Pattern groups": the groups a pattern is not in beside the groups it is in.
class TfPatternGroups : public TfGroupChoice {
    Q_OBJECT

public:
    explicit TfPatternGroups(QWidget* parent = nullptr);

    // Shows the groups of the pattern modally.
    static void Edit(qint64 patternId, QWidget* parent = nullptr);

    void Open(qint64 patternId);
};

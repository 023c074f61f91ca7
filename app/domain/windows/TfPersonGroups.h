#pragma once

#include "TfGroupChoice.h"

// "Subject groups": the public groups a subject is not in beside the groups it is in.
class TfPersonGroups : public TfGroupChoice {
    Q_OBJECT

public:
    explicit TfPersonGroups(QWidget* parent = nullptr);

    // Shows the groups of the subject modally.
    static void Edit(qint64 personId, QWidget* parent = nullptr);

    void Open(qint64 personId);
};

#pragma once

#include "TDBObject.h"

namespace palvex {

// An object that is measured (a muscle or other tissue): a row of lihas. A new
// object gets its 120 base profiles when it is first saved, in the same
// transaction as its row.
class TMuscle : public TDBObject {
public:
    TMuscle() : TMuscle(QStringLiteral("lihas"), "TMuscle") {}

    QString Name;
    QString MaterialGroup;  // read only
    QString Description;
    bool Initial = false;  // came with the database; read only
    bool Favourite = false;

    // The object's key (the id of TDBObject, also for a profile).
    qint64 MuscleId() const { return TDBObject::GetId(); }

    QString Caption() const override { return Name; }
    void LoadFromFields(const TMyFieldset& fields) override;
    int Load(qint64 id) override;
    int Save() override;
    // Deletes only objects that did not come with the database.
    int Delete() override;
    qint64 Clear() override;

protected:
    TMuscle(const QString& updateTable, const char* className);

private:
    // False at the first insert that failed.
    bool createProfiles();
};

}  // namespace palvex

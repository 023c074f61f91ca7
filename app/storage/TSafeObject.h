#pragma once

#include <QString>

namespace palvex {

// Base of the storage objects: none lets a database error escape; each failure
// is logged by ErrorReport and turned into a result value.
class TSafeObject {
public:
    explicit TSafeObject(const char* className) : className_(className) {}
    virtual ~TSafeObject() = default;
    TSafeObject(const TSafeObject&) = delete;
    TSafeObject& operator=(const TSafeObject&) = delete;

    // A text naming the object.
    virtual QString Caption() const = 0;
    const char* ClassName() const { return className_; }

protected:
    // Writes "Exception happened (class): context\nmessage" to the debug log.
    void ErrorReport(const QString& message, const QString& context) const;

private:
    const char* className_;
};

}  // namespace palvex

#pragma once

#include <memory>
#include <vector>

#include "TMyParameter.h"

namespace palvex {

// The parameters of an update query, in the order they were added; at most one
// of them is the key.
class TMyParameterSet {
public:
    // Adds a parameter; a new key parameter takes the key flag from any other.
    TMyParameter& Add(const QString& name, const QVariant& value, bool isKey = false);
    // Makes the parameter the key (clearing the flag of every other) or a plain value.
    void SetKey(TMyParameter& parameter, bool isKey);

    int Count() const { return static_cast<int>(items_.size()); }
    TMyParameter* Item(int index) const;
    // The first parameter of that exact name, or nullptr.
    TMyParameter* Item(const QString& name) const;
    TMyParameter* KeyParameter() const;
    // Removes every parameter, or every one but the key.
    void RemoveAll(bool keepKey);

private:
    std::vector<std::unique_ptr<TMyParameter>> items_;
};

}  // namespace palvex

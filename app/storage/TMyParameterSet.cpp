/*
 * An ordered set of update parameters, each owned by unique_ptr, with at most one key. SetKey
 * clears the key flag of every parameter before setting one, and lookups return the first match or
 * nullptr.
 */
#include "TMyParameterSet.h"

#include <algorithm>

namespace palvex {

TMyParameter& TMyParameterSet::Add(const QString& name, const QVariant& value, bool isKey) {
    // The parameter starts as a non-key. SetKey comes before SetValue because SetValue reads the
    // key flag: Add("id", -1, true) stores NULL.
    items_.push_back(std::make_unique<TMyParameter>(name, false));
    TMyParameter& parameter = *items_.back();
    SetKey(parameter, isKey);
    parameter.SetValue(value);
    return parameter;
}

void TMyParameterSet::SetKey(TMyParameter& parameter, bool isKey) {
    if (isKey) {
        for (const auto& item : items_) {
            // The loop also visits the parameter itself, which is fine because its flag is set
            // right after.
            item->isKey_ = false;
        }
    }
    parameter.isKey_ = isKey;
}

TMyParameter* TMyParameterSet::Item(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

TMyParameter* TMyParameterSet::Item(const QString& name) const {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [&](const auto& item) { return item->Name() == name; });
    return found == items_.end() ? nullptr : found->get();
}

TMyParameter* TMyParameterSet::KeyParameter() const {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [](const auto& item) { return item->IsKey(); });
    return found == items_.end() ? nullptr : found->get();
}

void TMyParameterSet::RemoveAll(bool keepKey) {
    // RemoveAll(false) empties the set. RemoveAll(true) leaves only the key, or nothing when there
    // is no key.
    std::erase_if(items_, [&](const auto& item) { return !(keepKey && item->IsKey()); });
}

}  // namespace palvex

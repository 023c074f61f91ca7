#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace palvex::emulator {

// Records kept in arrival order and addressed by their uid, as the device keeps persons,
// patterns and measurements.

template <class M>
const M* findRecord(const std::vector<M>& records, uint64_t uid) {
    auto it = std::find_if(records.begin(), records.end(),
                           [uid](const M& record) { return record.uid() == uid; });
    return it == records.end() ? nullptr : &*it;
}

// Replaces the record with the same uid, or appends it.
template <class M>
void upsertRecord(std::vector<M>& records, M record) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const M& stored) { return stored.uid() == record.uid(); });
    if (it == records.end()) {
        records.push_back(std::move(record));
    } else {
        *it = std::move(record);
    }
}

// False when no record has that uid.
template <class M>
bool eraseRecord(std::vector<M>& records, uint64_t uid) {
    return std::erase_if(records, [uid](const M& record) { return record.uid() == uid; }) > 0;
}

}  // namespace palvex::emulator

#pragma once

#include "handlers.h"
#include "records.h"

namespace palvex::emulator {

// Get and delete by uid over one kind of record of the store; both refuse an unknown uid.
template <class M>
void addGetAndDelete(HandlerTable& table, FrameType get, FrameType erase,
                     std::vector<M> Store::*records) {
    table[get] = [records](DeviceContext& device, std::span<const uint8_t> request) {
        auto uid = parseValue(request);
        const M* record = uid ? findRecord(device.store.*records, *uid) : nullptr;
        return record ? acceptMessage(*record, device.codec) : refuse();
    };
    table[erase] = [records](DeviceContext& device, std::span<const uint8_t> request) {
        auto uid = parseValue(request);
        return uid && eraseRecord(device.store.*records, *uid) ? accept() : refuse();
    };
}

// Put: the received record replaces the stored one with its uid (or is added), as it came,
// unknown fields included.
template <class M>
void addPut(HandlerTable& table, FrameType put, std::vector<M> Store::*records) {
    table[put] = [records](DeviceContext& device, std::span<const uint8_t> request) {
        auto record = parseRequest<M>(request, device.codec);
        if (!record) {
            return refuse();
        }
        upsertRecord(device.store.*records, std::move(*record));
        return accept();
    };
}

}  // namespace palvex::emulator

// Measurements: list, get, delete. The PC never stores one; they come from the fixture.
#include "record_handlers.h"

namespace palvex::emulator {

void addMeasurementHandlers(HandlerTable& table) {
    // The list carries only uid, person, pattern and, when set, protocol; results come only with
    // CmdGetMeasurement.
    table[FrameType::CmdGetMeasurementList] = [](DeviceContext& device, std::span<const uint8_t>) {
        MeasurementList list;
        for (const Measurement& measurement : device.store.measurements) {
            auto* item = list.add_measurement();
            item->set_uid(measurement.uid());
            item->set_person(measurement.person());
            item->set_pattern(measurement.pattern());
            if (measurement.has_protocol()) {
                item->set_protocol(measurement.protocol());
            }
        }
        return acceptMessage(list, device.codec);
    };
    // Getting and deleting use the shared record handlers over the store's measurements list.
    addGetAndDelete(table, FrameType::CmdGetMeasurement, FrameType::CmdDeleteMeasurement,
                    &Store::measurements);
}

}  // namespace palvex::emulator

// Persons: list, put, delete, get.
#include "record_handlers.h"

namespace palvex::emulator {

// The person list ignores its body and gives one entry per stored person in store order; put, get
// and delete come from the shared helpers bound to Store::persons.
void addPersonHandlers(HandlerTable& table) {
    table[FrameType::CmdGetPersonList] = [](DeviceContext& device, std::span<const uint8_t>) {
        PersonList list;
        for (const Person& person : device.store.persons) {
            auto* item = list.add_person();
            item->set_uid(person.uid());
            // lastproperties is the uid of the person's final properties entry; a person with none
            // leaves it unset instead of indexing at -1.
            if (person.properties_size() > 0) {
                item->set_lastproperties(person.properties(person.properties_size() - 1).uid());
            }
        }
        return acceptMessage(list, device.codec);
    };
    addPut(table, FrameType::CmdPutPerson, &Store::persons);
    addGetAndDelete(table, FrameType::CmdGetPerson, FrameType::CmdDeletePerson, &Store::persons);
}

}  // namespace palvex::emulator

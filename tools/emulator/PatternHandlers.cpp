// Patterns: list, put, delete, get.
#include "record_handlers.h"

namespace palvex::emulator {

// The list request ignores its body and answers with one entry per stored pattern, uid only, in
// store order; put, get and delete come from the shared helpers bound to Store::patterns.
void addPatternHandlers(HandlerTable& table) {
    table[FrameType::CmdGetPatternList] = [](DeviceContext& device, std::span<const uint8_t>) {
        PatternList list;
        for (const Pattern& pattern : device.store.patterns) {
            list.add_pattern()->set_uid(pattern.uid());
        }
        return acceptMessage(list, device.codec);
    };
    addPut(table, FrameType::CmdPutPattern, &Store::patterns);
    addGetAndDelete(table, FrameType::CmdGetPattern, FrameType::CmdDeletePattern, &Store::patterns);
}

}  // namespace palvex::emulator

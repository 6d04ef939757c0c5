/*
 * Spawns the chosen template at this object's position, after checking the index against the list
 * and refusing empty entries.
 */
#include "debug/DebugTestObj.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/World.hpp"

namespace game {

void DebugTestObj::spawn(std::int32_t id) {
    // Stored, so a later InstansTestObj() repeats this choice.
    _TestItemID = id;
    InstansTestObj();
}

void DebugTestObj::InstansTestObj() {
    if (_TestItemID < 0 || static_cast<std::size_t>(_TestItemID) >= _TestItem.size() || _TestItem[_TestItemID].empty()) {
        engine::Log::warning("[DebugTestObj] no test item " + std::to_string(_TestItemID));
        return;
    }
    world().pool().spawn(_TestItem[_TestItemID].name, gameObject().transform().position());
}

}  // namespace game

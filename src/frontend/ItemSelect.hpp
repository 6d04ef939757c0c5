#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"
#include "state/SortieRecord.hpp"

namespace game {

// The item select popup. The two items it chooses cross into the battle in the sortie record.
class ItemSelect : public engine::Component {
public:
    // Equipment item: 0 none, 1, 2 or 3.
    static inline std::int32_t& _Sortie_01 = SortieRecord::current().equipmentItem;
    // Special item: 0 none, 4, 5 or 6.
    static inline std::int32_t& _Sortie_02 = SortieRecord::current().specialItem;
};

}  // namespace game

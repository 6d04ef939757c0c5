#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"

namespace game {

// The character of the battle. Its statics belong to the sortie record.
class PlayerBasicSetting : public engine::Component {
public:
    // Hits that cost a life in this sortie; the driver zeroes it when a sortie starts.
    static inline std::int32_t _PlayerDamageCount = 0;
    // True while a tap may fire a normal shot (the name reads the other way).
    static inline bool _IgnorePlayerShot = true;

    // Makes the statics known to scenarios and dumps, with their program-start values.
    static void registerStatics();
};

}  // namespace game

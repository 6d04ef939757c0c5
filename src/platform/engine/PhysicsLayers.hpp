#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.hpp"

namespace engine {

// A scene's collision matrix: the pairs of collider layers that never touch.
class PhysicsLayers : public Component {
public:
    std::vector<std::array<int, 2>> apart;
    void onCreate() override;
};

}  // namespace engine

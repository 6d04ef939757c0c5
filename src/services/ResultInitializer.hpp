#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/SpriteRenderer.hpp"

namespace game {

// Dresses the result screen's background for the stage just cleared: each of the three layers
// gets its picture for the stage index.
class ResultInitializer : public engine::Component {
public:
    // One picture per stage index, far to near.
    std::vector<engine::SpriteRef> _BgBack_01;
    std::vector<engine::SpriteRef> _BgBack_02;
    std::vector<engine::SpriteRef> _BgBack_03;
    std::array<engine::ComponentHandle<engine::SpriteRenderer>, 3> _BgBackScreen_01;
    std::array<engine::ComponentHandle<engine::SpriteRenderer>, 3> _BgBackScreen_02;
    std::array<engine::ComponentHandle<engine::SpriteRenderer>, 3> _BgBackScreen_03;

    void onCreate() override;
};

}  // namespace game

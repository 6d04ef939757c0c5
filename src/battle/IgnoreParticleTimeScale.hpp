#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "state/SceneNames.hpp"

namespace engine {
class ParticleEffect;
}  // namespace engine

namespace game {

class KindCatalogue;
class Score;

// The cut-in picture of a special item: while it plays the battle stays frozen and only the
// cut-in and its particles move, on real time. Its animation calls EneAllErase at its end, which
// resumes the battle and applies the item.
class IgnoreParticleTimeScale : public engine::Component {
public:
    static constexpr const char* kCameraObject = "Pixel";
    static constexpr const char* kPlayerObject = "Shooting_Player";
    static constexpr const char* kInterfaceObject = "UIManager";

    std::shared_ptr<const Score> _Score;
    // Which tags are the ordinary enemy kinds that the screen clear takes, and their numbers.
    std::shared_ptr<const KindCatalogue> _Kinds;
    engine::Handle _ParticleSystemRoot;
    engine::TemplateRef _CutInExplosion;
    std::string _ActiveSceneName;  // taken at start-up

    void start() override;
    void update() override;

    void EneAllErase();
    // Item 4: clears the screen of enemies and enemy shots, scores and counts the enemies,
    // and takes ten points off every boss.
    void ItemMayo();

private:
    struct ClearedKind {
        std::string tag;
        int number;
    };
    // The ordinary enemy kinds (numbers 1 … 12), in number order.
    std::vector<ClearedKind> clearedKinds() const;
    bool inTutorial() const { return _ActiveSceneName == kTutorialScene; }
    // Set once the battle has resumed: the effect lives on to the end of the frame and must not
    // freeze it again.
    bool resumed_ = false;
};

}  // namespace game

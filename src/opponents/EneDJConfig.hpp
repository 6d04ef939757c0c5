#pragma once
#include <memory>

#include "platform/engine/Call.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Animator;
class CuePlayer;
class LoadContext;
}  // namespace engine

namespace game {

class AudioBgmManager;
class EneRandomMoveConfig;
class KindCatalogue;

// The rare DJ: its theme plays while it is on screen; it wanders, then leaves to the left. One
// hit removes it (the shot does the scoring); leaving or being hit, it ends its theme and the
// screen brightens again. Made anew for each appearance, never pooled.
class EneDJConfig : public engine::Component {
public:
    static constexpr const char* kHitCue = "SE_In_Ene_Zako_Destroy";
    static constexpr double kRemovalSeconds = 1;

    engine::TemplateRef _DamageEffect;
    engine::Handle _DjEffect;
    // The player's operation that lifts the darkening raised when the DJ was announced.
    engine::Call _DisableBlackPanel;
    // The kinds' record, which must let a shot defeat, score and count the DJ by its tag.
    std::shared_ptr<const KindCatalogue> _Kinds;

    // Taken when the DJ is made.
    EneRandomMoveConfig* _EneRandomMoveConfig = nullptr;
    engine::CuePlayer* _AudioPlayer = nullptr;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    engine::Animator* _EneNomalController = nullptr;

    // Checks, as the DJ's file loads, that its tag names a kind a shot defeats and counts.
    static void checkKind(EneDJConfig& dj, engine::LoadContext& ctx);

    void onCreate() override;
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;

    // The screen-clearing item removes the DJ without cue or effect.
    void CutinDestroy();
    void DestroyEneObj();

private:
    engine::Routine removal();

    bool removing_ = false;
};

}  // namespace game

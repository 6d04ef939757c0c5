/*
 * Holds the battle at time scale zero while a cut-in plays, then applies the chosen special item
 * and removes the cut-in. Each update moves the particles under _ParticleSystemRoot by unscaled
 * time, since scaled time stands still. EneAllErase ends the freeze and acts on
 * ItemSelect::_Sortie_02: 6 goes to the player, 5 to the interface and 4 to ItemMayo. ItemMayo
 * clears the field first and books the defeats afterwards, in the sortie record and the save data.
 */
#include "battle/IgnoreParticleTimeScale.hpp"

#include <algorithm>

#include "battle/InGameUIManager.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/ItemSelect.hpp"
#include "opponents/EneBossSetting.hpp"
#include "opponents/EneDJConfig.hpp"
#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Vibration.hpp"
#include "state/KindCatalogue.hpp"
#include "state/SaveData.hpp"
#include "state/Score.hpp"
#include "state/SortieRecord.hpp"

namespace game {
namespace {

constexpr const char* kClearedShots[] = {"Ene_Bullet_01", "Ene_Bullet_02", "Gimmick_Normal"};
constexpr const char* kBosses[] = {"Ene101_Medamaya", "Ene102_Princess", "Ene103_Carbonara"};
constexpr const char* kDjTag = "Ene301_DjTKG";
constexpr int kDjNumber = 301;
constexpr int kFirstOrdinary = 1;
constexpr int kLastOrdinary = 12;

// The component on the scene object of that name; logged when it is not there.
template <class C>
C* componentOn(engine::World& world, const char* object) {
    engine::GameObject* o = world.find(object);
    // A missing object and an object without the component both end as null with one log line, so
    // callers only test the pointer.
    C* c = o ? o->get<C>() : nullptr;
    if (!c) engine::Log::error(std::string("IgnoreParticleTimeScale: \"") + object + "\" がありません");
    return c;
}

// Goes down the whole subtree, so effects nested under other effects advance by the same step.
void advanceParticles(engine::GameObject& object, float dt) {
    for (const auto& c : object.components())
        if (auto* particles = dynamic_cast<engine::ParticleEffect*>(c.get())) particles->advance(dt);
    for (engine::GameObject* child : object.children()) advanceParticles(*child, dt);
}

}  // namespace

void IgnoreParticleTimeScale::start() { _ActiveSceneName = world().activeSceneName(); }

void IgnoreParticleTimeScale::update() {
    if (resumed_) return;
    // Checked on each frame because other code may set the scale meanwhile, as
    // InGameUIManager::PauseOff does with 1.
    if (world().time().timeScale() != 0) world().time().setTimeScale(0);
    if (engine::GameObject* root = _ParticleSystemRoot.get()) advanceParticles(*root, world().time().unscaledDeltaTime());
}

void IgnoreParticleTimeScale::EneAllErase() {
    resumed_ = true;
    world().time().setTimeScale(1);
    switch (ItemSelect::_Sortie_02) {
        case 6:
            if (auto* player = componentOn<PlayerBasicSetting>(world(), kPlayerObject)) player->onUseItemID06();
            break;
        case 5:
            if (auto* ui = componentOn<InGameUIManager>(world(), kInterfaceObject)) ui->onFullRecovery();
            break;
        // ItemMayo destroys the cut-in object itself, so this case returns instead of reaching the
        // destroy below.
        case 4: ItemMayo(); return;
        default: break;
    }
    world().destroy(gameObject());
}

void IgnoreParticleTimeScale::ItemMayo() {
    createCopy(world(), _CutInExplosion, {}, 0);
    if (engine::GameObject* camera = world().find(kCameraObject))
        world().tweens().shakePosition(*camera, 0.75f, 0.1f, 10, 90, true);
    if (auto* vibration = world().service<services::Vibration>()) vibration->vibrate(services::Vibration::kStandard);

    for (const char* tag : kClearedShots)
        for (engine::GameObject* shot : world().findAllWithTag(tag)) world().pool().despawn(*shot);

    const auto kinds = clearedKinds();
    std::vector<std::int32_t> counts;
    for (const auto& kind : kinds) {
        const auto found = world().findAllWithTag(kind.tag);
        // The count comes from the search result, before the despawns, and counts[i] stays in step
        // with kinds[i].
        counts.push_back(static_cast<std::int32_t>(found.size()));
        for (engine::GameObject* enemy : found) {
            world().pool().despawn(*enemy);
            // The tutorial's practice enemies are scene objects of their own.
            if (inTutorial() && kind.tag == "Ene002_Tamagoya") world().destroy(*enemy);
        }
    }
    // The DJ's number 301 lies outside the ordinary range 1 to 12, so clearedKinds leaves it out
    // and it is counted separately.
    std::int32_t djs = 0;
    for (engine::GameObject* dj : world().findAllWithTag(kDjTag)) {
        if (auto* config = dj->get<EneDJConfig>()) config->DestroyEneObj();
        ++djs;
    }
    // Bosses are damaged rather than despawned, and they do not enter the defeat list below.
    for (const char* tag : kBosses)
        for (engine::GameObject* boss : world().findAllWithTag(tag))
            if (auto* setting = boss->get<EneBossSetting>()) setting->CutinDamage();

    if (!inTutorial()) {
        // Two enemies of kind 3 and one DJ give the pairs (3, 2) and (301, 1), which add points(3)
        // * 2 + points(301) to the score. Kinds with nobody on screen take part with a count of 0.
        // In the tutorial nothing is recorded.
        std::vector<std::pair<int, std::int32_t>> defeats;
        for (std::size_t i = 0; i < kinds.size(); ++i) defeats.emplace_back(kinds[i].number, counts[i]);
        defeats.emplace_back(kDjNumber, djs);
        SortieRecord& sortie = SortieRecord::current();
        for (const auto& [number, count] : defeats) sortie.addDefeats(number, count);
        // Without a _Score table the defeats are worth 0 points but are still counted.
        for (const auto& [number, count] : defeats) sortie.score += (_Score ? _Score->points(number) : 0) * count;
        for (const auto& [number, count] : defeats) SaveData::of(world()).defeatCount(number).add(count);
    }
    world().destroy(gameObject());
}

std::vector<IgnoreParticleTimeScale::ClearedKind> IgnoreParticleTimeScale::clearedKinds() const {
    std::vector<ClearedKind> kinds;
    // Without a catalogue no ordinary enemy is cleared, while shots, DJs and bosses are still
    // handled.
    if (!_Kinds) return kinds;
    for (const Kind& kind : _Kinds->kinds())
        if (kind.number() && *kind.number() >= kFirstOrdinary && *kind.number() <= kLastOrdinary && !kind.tag().empty())
            kinds.push_back({kind.tag(), *kind.number()});
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return kinds;
}

}  // namespace game

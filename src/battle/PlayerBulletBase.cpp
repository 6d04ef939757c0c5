/*
 * Holds what the player's two bullet types share: finding the scene objects they need, turning a
 * touched tag into an enemy number and its points, crediting a defeat and showing the pop-up
 * number. A derived bullet calls lookUpScene() at the start of each contact, then defeatedEnemy(),
 * pointsOf() and the counting methods, and finishes through popUp() or PlayerBulletDestory().
 * Scoring depends on _TutorialFlag, which the look-up sets, so the look-up has to come first.
 */
#include "battle/PlayerBulletBase.hpp"

#include "battle/InGameUIManager.hpp"
#include "battle/PlayerShotTags.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/SaveData.hpp"
#include "state/SceneNames.hpp"

namespace game {
namespace {

constexpr const char* kCameraObject = "Pixel";

}  // namespace

void PlayerBulletBase::start() { lookUpScene(); }

void PlayerBulletBase::lookUpScene() {
    if (sceneKnown_) return;
    // Set before the searches, so a missing layer or camera is logged once per component and not
    // searched for again on every contact.
    sceneKnown_ = true;
    const std::string where = gameObject().name() + ": ";
    if (engine::GameObject* layer = world().find(damageLayerName()))
        _DamageCanvas = layer->handle();
    else
        engine::Log::error(where + "no \"" + damageLayerName() + "\" for the pop-up numbers");
    engine::GameObject* pixel = world().find(kCameraObject);
    if (auto* camera = pixel ? pixel->get<engine::Camera>() : nullptr)
        _PixelCamera = engine::ComponentHandle<engine::Camera>(pixel->handle(), camera);
    else
        engine::Log::error(where + "no camera \"" + kCameraObject + "\" to place the pop-up numbers");
    if (!_Score) engine::Log::error(where + "no points table (_Score); defeats score 0");
    // Replaces a _TutorialFlag value set by content; the active scene's name alone decides.
    _TutorialFlag = world().activeSceneName() == kTutorialScene;
}

void PlayerBulletBase::PlayerBulletDestory() { world().pool().despawn(gameObject()); }

std::optional<int> PlayerBulletBase::defeatedEnemy(std::string_view tag) const {
    // Without a points table no tag counts as a defeat, so a derived bullet never reaches its
    // scoring branch.
    return _Score ? PlayerShotTags::defeatedEnemy(_Score->kinds(), tag) : std::nullopt;
}

std::int32_t PlayerBulletBase::pointsOf(int enemyNumber) const { return _Score ? _Score->points(enemyNumber) : 0; }

void PlayerBulletBase::countDefeatCounter(int enemyNumber) const {
    // The tutorial leaves the saved counters untouched; elsewhere each defeat adds exactly 1 to
    // that enemy's counter.
    if (!_TutorialFlag) SaveData::of(world()).defeatCount(enemyNumber).add(1);
}

void PlayerBulletBase::addScore(std::int32_t points) const {
    if (!_TutorialFlag) InGameUIManager::PlayScoreCount(points);
}

void PlayerBulletBase::popUp(std::int32_t value, engine::Vec3 world) {
    engine::GameObject* layer = _DamageCanvas.get();
    // A missing layer or template drops only the number; callers have already credited the defeat.
    if (!layer || _DamageText.empty()) return;
    // The parameter named world hides the method of that name, hence this->world().
    engine::GameObject& number = this->world().instantiate(_DamageText.name, {0, 0, 0}, 0, layer);
    // Without a RectTransform or a camera the number still appears, but stays where it was
    // instantiated.
    if (auto* rect = number.get<engine::RectTransform>(); rect && _PixelCamera)
        rect->setScreenPosition(_PixelCamera->worldToScreen(world));
    if (auto* text = number.get<engine::Text>()) text->setText("+" + std::to_string(value));
}

}  // namespace game

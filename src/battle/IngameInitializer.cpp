/*
 * Sets up the chosen stage and carries it through the boss battle to the result scene. start fixes
 * the stage number, loads the stage table and checks the per-stage lists; only if all of that
 * holds does it set the backgrounds and play the stage's timeline. StartBossBattle pauses that
 * timeline, and EndBossBattle resumes it and starts InGameEnd, which runs the closing sequence.
 * The Bgm methods pass requests on to the music manager and do nothing when there is none.
 */
#include "battle/IngameInitializer.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "battle/StageData.hpp"
#include "frontend/BlackFadeManager.hpp"
#include "frontend/StageSelectManager.hpp"
#include "opponents/PP.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Analytics.hpp"
#include "services/ResultUIManager.hpp"
#include "state/KindCatalogue.hpp"
#include "state/SceneNames.hpp"

namespace game {
namespace {

constexpr int kFirstBoss = 101;
constexpr int kLastBoss = 105;

// Checks that a per-stage list has an entry for the stage; logs the shortfall.
bool covers(std::size_t size, std::int32_t stage, const char* what) {
    // Stages count from 0, so a list of five entries covers 0 to 4 and stage 5 is logged as
    // missing.
    if (stage >= 0 && static_cast<std::size_t>(stage) < size) return true;
    engine::Log::error("ステージ番号 " + std::to_string(stage) + " に " + what + " の設定がありません（" +
                       std::to_string(size) + " 件）");
    return false;
}

// A stage ends with its boss: the script places one and pauses for its battle.
bool reachesBoss(const engine::TimelineAsset& script, const KindCatalogue* kinds) {
    // Both must be found somewhere in the script; their order and times are not compared.
    bool pauses = false, places = false;
    for (const auto& c : script.calls)
        pauses = pauses || (c.call.operation && c.call.type && c.call.type->name == "IngameInitializer" &&
                            c.call.operation->name == "StartBossBattle");
    for (const auto& spawn : script.spawns) {
        const auto operation = kinds ? kinds->operation(spawn.what) : std::nullopt;
        // A spawn that the catalogue cannot resolve counts as number 0, which is outside the boss
        // range. Without a catalogue no boss is found at all.
        const int number = operation ? operation->kind->number().value_or(0) : 0;
        places = places || (number >= kFirstBoss && number <= kLastBoss);
    }
    return pauses && places;
}

// ChangeBgCanvas reads indices 0 to 2 without a check of its own and relies on this one.
bool holdsThree(std::size_t size, const char* what) {
    if (size >= 3) return true;
    engine::Log::error(std::string(what) + " には描画先が3つ必要です（" + std::to_string(size) + " 件）");
    return false;
}

}  // namespace

void IngameInitializer::onCreate() {
    if (_DebugStart) StageSelectManager::PlayGameStageNumber(_DebugStageID);
}

void IngameInitializer::start() {
    timeline_ = get<engine::TimelinePlayer>();
    // Missing managers are logged but do not stop the stage, since later uses test the pointers
    // and simply stay silent.
    if (!musicManager(_AudioBgmManager) || !soundManager(_AudioSeManager))
        engine::Log::error("IngameInitializer: the music and sound managers of the first scene are missing");

    if (AudioBgmManager* m = bgm()) m->PlayInStageBgm();
    InitializeDefeatCount();
    _StageID = StageSelectManager::_PlayGameStageNumber;
    // Must come before stageConfigured, which reads _StageData without testing it for null.
    if (!loadStageData()) return;
    // Taken straight from the field, so the debug stage applies whatever number StageSelectManager
    // holds.
    if (_DebugStart) _StageID = _DebugStageID;
    if (!stageConfigured()) return;

    ChangeBgCanvas();
    // The index needs no check here because stageConfigured has already compared _StageID with the
    // list sizes and made sure that timeline_ is set.
    timeline_->play(_InGameTimeLine[static_cast<std::size_t>(_StageID)]);
    engine::Log::info("ステージ名：" + stageName() + "　を開始します！");
    if (_StageID == kRipplingStage)
        if (PP* ripple = _PostProcessCamera.get()) ripple->EnableDIsplaceAnimatedFlag();
    if (engine::GameObject* lighting = _StageLighting[static_cast<std::size_t>(_StageID)].get()) lighting->setActive(true);
    // Reported counting from 1, so _StageID 0 is sent as "stage1".
    if (auto* analytics = world().service<services::Analytics>()) analytics->levelStart("stage" + std::to_string(_StageID + 1));
}

bool IngameInitializer::loadStageData() {
    try {
        // There are two ways to fail: a ContentError is caught below, while a record of another
        // type leaves _StageData null and is reported after the catch.
        _StageData = world().require<engine::ContentLibrary>().asset("record", StageData::kAssetName).as<StageData>();
    } catch (const engine::ContentError& e) {
        engine::Log::error(std::string("IngameInitializer: ") + e.what());
        return false;
    }
    if (_StageData) return true;
    engine::Log::error("IngameInitializer: the record \"StageData\" is not a stage table");
    return false;
}

bool IngameInitializer::stageConfigured() const {
    bool ok = covers(_InGameTimeLine.size(), _StageID, "_InGameTimeLine");
    // The check stands before "&& ok" so that it still runs after an earlier failure, and one
    // start logs every shortfall together.
    ok = covers(_StageLighting.size(), _StageID, "_StageLighting") && ok;
    ok = covers(_BgBack_01.size(), _StageID, "_BgBack_01") && ok;
    ok = covers(_BgBack_02.size(), _StageID, "_BgBack_02") && ok;
    ok = covers(_BgBack_03.size(), _StageID, "_BgBack_03") && ok;
    ok = covers(_StageData->dataArray.size(), _StageID, "StageData") && ok;
    ok = holdsThree(_BgBackScreen_01.size(), "_BgBackScreen_01") && ok;
    ok = holdsThree(_BgBackScreen_02.size(), "_BgBackScreen_02") && ok;
    ok = holdsThree(_BgBackScreen_03.size(), "_BgBackScreen_03") && ok;
    // Only a warning: the waves can still be played.
    const engine::TimelineAsset* script = ok ? _InGameTimeLine[static_cast<std::size_t>(_StageID)].get() : nullptr;
    // Leaves ok unchanged, and is skipped when a list check has failed, since the script could not
    // be looked up then.
    if (script && !reachesBoss(*script, kinds().get()))
        engine::Log::error(script->file + ": " + gameObject().path() + " の _InGameTimeLine[" + std::to_string(_StageID) +
                           "] のステージスクリプトはボスを出さずに終わります（ボスの配置と StartBossBattle が必要です）");
    if (!timeline_) {
        engine::Log::error("IngameInitializer: no TimelinePlayer on \"" + gameObject().path() + "\"");
        ok = false;
    }
    return ok;
}

std::shared_ptr<const KindCatalogue> IngameInitializer::kinds() const {
    try {
        return world().require<engine::ContentLibrary>().asset("record", "Kinds").as<KindCatalogue>();
    } catch (const engine::ContentError&) {
        // Null makes reachesBoss find no boss, so a missing catalogue shows up as the warning
        // about the stage script.
        return nullptr;
    }
}

const std::string& IngameInitializer::stageName() const {
    // The function returns a reference, so the empty name must outlive the call. It serves
    // StartBossBattle and EndBossBattle when no stage table was loaded.
    static const std::string none;
    if (!_StageData || _StageID < 0 || static_cast<std::size_t>(_StageID) >= _StageData->dataArray.size()) return none;
    return _StageData->dataArray[static_cast<std::size_t>(_StageID)].Name();
}

void IngameInitializer::InitializeDefeatCount() {
    PlayerBasicSetting::_PlayerDamageCount = 0;
    ResultUIManager::InitializeDefeatCount(0);
}

void IngameInitializer::ChangeBgCanvas() {
    const auto stage = static_cast<std::size_t>(_StageID);
    // The three renderers of a layer all get the same picture, the one for this stage; an empty
    // renderer handle is skipped.
    const auto show = [stage](const std::vector<engine::ComponentHandle<engine::SpriteRenderer>>& screens,
                              const std::vector<engine::SpriteRef>& pictures) {
        for (std::size_t i = 0; i < 3; ++i)
            if (engine::SpriteRenderer* r = screens[i].get()) r->sprite = pictures[stage];
    };
    show(_BgBackScreen_01, _BgBack_01);
    show(_BgBackScreen_02, _BgBack_02);
    show(_BgBackScreen_03, _BgBack_03);
}

void IngameInitializer::StartBossBattle() {
    // Holds the stage script at this point until EndBossBattle, so nothing later in it runs during
    // the fight.
    if (timeline_) timeline_->pause();
    engine::Log::info("ステージ名：" + stageName() + "　のボス戦を開始します！");
}

void IngameInitializer::EndBossBattle() {
    // The script runs on from here until InGameEnd stops it after its second wait.
    if (timeline_) timeline_->resume();
    engine::Log::info("ステージ名：" + stageName() + "　のボスを撃破しました！");
    startRoutine(InGameEnd());
}

// The boss slows time to 0.25 as it falls, so the first wait lasts 2 s of real time.
engine::Routine IngameInitializer::InGameEnd() {
    co_await engine::seconds(0.5);
    // From here game time equals real time. With 2 s for the first wait, then 2, 3 and 1 s, the
    // result scene loads about 8 s after the boss falls.
    world().time().setTimeScale(1);
    co_await engine::seconds(2);
    if (timeline_) timeline_->stop();
    if (engine::GameObject* finish = _GameEnd.get()) finish->setActive(true);
    if (AudioBgmManager* m = bgm()) m->PlayInResult2Bgm();
    if (AudioSeManager* se = _AudioSeManager.get()) se->PlaySeInGameFinish();
    co_await engine::seconds(3);
    // The fade gets the one second of the next wait before the finish display is hidden and the
    // scene changes.
    if (BlackFadeManager* fade = _BlackFadeManager.get()) fade->FadeOut();
    co_await engine::seconds(1);
    if (engine::GameObject* finish = _GameEnd.get()) finish->setActive(false);
    world().loadScene(kResultScene);
}

void IngameInitializer::BgmPlayDJ() {
    if (AudioBgmManager* m = bgm()) m->PlayInTkgBgm();
}
void IngameInitializer::BgmPlayBossBgm() {
    if (AudioBgmManager* m = bgm()) m->PlayInBossBgm();
}
void IngameInitializer::BgmPlayGameOver() {
    if (AudioBgmManager* m = bgm()) m->PlayInResult1Bgm();
}
// Makes the same request as InGameEnd, so the clear music can also be started without the closing
// sequence.
void IngameInitializer::BgmPlayGameClear() {
    if (AudioBgmManager* m = bgm()) m->PlayInResult2Bgm();
}
void IngameInitializer::BgmStop() {
    if (AudioBgmManager* m = bgm()) m->StopStageBgm();
}
void IngameInitializer::BgmResume() {
    if (AudioBgmManager* m = bgm()) m->ResumeBgm();
}
void IngameInitializer::BgmPause() {
    if (AudioBgmManager* m = bgm()) m->PauseBgm();
}

}  // namespace game

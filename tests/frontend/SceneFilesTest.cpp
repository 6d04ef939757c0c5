/*
 * Loads the game's real scene files one after another and checks that they run, that they share
 * one music and one sound manager, and that their buttons work. The tests walk the list of scene
 * names in game::kAllScenes, so a scene added there is covered without a change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendWorld.hpp"
#include "platform/engine/ui/Button.hpp"
#include "state/SceneNames.hpp"

using frontend_tests::FrontendWorld;

namespace {

// Paths of every button of the loaded scene.
std::vector<std::string> buttonPaths(const engine::World& world) {
    // Paths are collected, not pointers, because the caller reloads the scene before it tries each
    // button.
    std::vector<std::string> paths;
    for (const auto& o : world.objects())
        if (o->get<engine::Button>() && !o->destroyPending()) paths.push_back(o->path());
    return paths;
}

TEST(SceneFilesTest, EverySceneLoadsAndRunsItsFirstSecond) {
    FrontendWorld w;
    for (const char* name : game::kAllScenes) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW({
            w.world.loadSceneNow(name);
            w.seconds(1);
        });
        EXPECT_EQ(w.world.activeSceneName(), name);
    }
}

TEST(SceneFilesTest, ScenesShareOneSetOfPersistentManagers) {
    FrontendWorld w;
    w.load(game::kIntoScene);
    // The addresses are kept so that a manager replaced by an equal one would still fail the
    // comparison.
    engine::GameObject* music = game::AudioBgmManager::BgmInstance();
    engine::GameObject* sounds = game::AudioSeManager::SeInstance();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sounds, nullptr);
    for (const char* name : game::kAllScenes) {
        SCOPED_TRACE(name);
        w.load(name);
        EXPECT_EQ(game::AudioBgmManager::BgmInstance(), music);
        EXPECT_EQ(game::AudioSeManager::SeInstance(), sounds);
        EXPECT_EQ(w.world.findAllWithTag("AudioManager").size(), 1u);
    }
}

// Every button of every screen reaches what it names, and the scene it leads to loads.
TEST(SceneFilesTest, EveryButtonReachesItsTargetsAndLeadsToALoadableScene) {
    FrontendWorld w;
    for (const char* name : game::kAllScenes) {
        w.load(name);
        for (const std::string& path : buttonPaths(w.world)) {
            SCOPED_TRACE(std::string(name) + ": " + path);
            w.load(name);
            // The calls are invoked one by one instead of through click(), so that each reports
            // whether it found its target.
            for (const engine::Call& call : w.component<engine::Button>(path).onClick)
                EXPECT_TRUE(call.invoke(w.world)) << call.describe();
            EXPECT_NO_THROW(w.seconds(2.5));
            // A button may have paused the game, and the next one has to start at normal speed.
            w.world.time().setTimeScale(1);
        }
    }
}

}  // namespace

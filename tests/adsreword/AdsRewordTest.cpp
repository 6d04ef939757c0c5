/*
 * Drives the rewarded-video component through a loaded scene: a canvas button calls ShowMovieAd, a
 * scripted service plays the ad network, and the points land in an in-memory store. The fixture
 * hands the store and the service to the world before a scene loads, because the component
 * initialises the service as it is created. The service answers through work posted to the world,
 * so a result takes effect when a frame runs. The tests therefore press, run frames, and then look
 * at the store, the log and the service's list of calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/services/ScriptedAdService.hpp"
#include "services/AdsReword.hpp"
#include "services/ServicesRegistration.hpp"
#include "state/SaveData.hpp"
#include "support/TestWorld.hpp"

using nlohmann::json;
using services::AdResult;

namespace {

const char* kFinishedLine = "視聴が完了して報酬を受け取りました。";
const char* kSkippedLine = "広告が途中でスキップされました";
const char* kFailedLine = "広告視聴でエラーが発生しました";

// An AdsReword as a scene sets it, and a button that calls it.
const char* kScene = R"({"objects": [
  {"name": "AdsReword", "components": [{"type": "AdsReword", "_PlacementID": "5123456", "_TestMode": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "AdButton", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@AdsReword", "call": "AdsReword.ShowMovieAd"}]}]}]}]})";

class AdsRewordTest : public ::testing::Test {
protected:
    // Order of these members matters: ads posts into tw.world and save is built on store, so tw
    // and store are constructed before their users and outlive them.
    testing_support::TestWorld tw;
    engine::MemoryKeyValueStore store;
    services::ScriptedAdService ads{[this](auto fn) { tw.world.post(std::move(fn)); }};
    game::SaveData save{store};

    void SetUp() override {
        game::registerServices();
        tw.world.provide<engine::KeyValueStore>(&store);
        tw.world.provide<services::AdService>(&ads);
        // An empty scene to switch to while a video is still showing.
        tw.content.addScene("Other", R"({"objects": []})");
    }
    void load() { tw.scene("Ads", kScene); }
    void pressAdButton() { tw.object("Canvas/AdButton").get<engine::Button>()->click(); }
    // The ad lines logged so far, in order.
    std::vector<std::string> adLines() const {
        std::vector<std::string> out;
        // The log is static and not owned by the fixture, so a test that compares lines for
        // several cases has to clear it between them.
        for (const std::string& line : engine::Log::lines())
            if (line == kFinishedLine || line == kSkippedLine || line == kFailedLine) out.push_back(line);
        return out;
    }
    std::size_t shows() const {
        return std::count_if(ads.calls().begin(), ads.calls().end(), [](const json& c) { return c["call"] == "show"; });
    }
};

TEST_F(AdsRewordTest, IsKnownToContentByItsNames) {
    const engine::ComponentType* type = engine::ComponentRegistry::instance().find("AdsReword");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->field("_PlacementID"), nullptr);
    EXPECT_NE(type->field("_TestMode"), nullptr);
    EXPECT_NE(type->operation("ShowMovieAd"), nullptr);
}

TEST_F(AdsRewordTest, CreationInitialisesTheAdServiceWithItsFields) {
    struct Case {
        const char* component;
        json expected;
    };
    const Case cases[] = {
        {R"({"type": "AdsReword", "_PlacementID": "5123456", "_TestMode": false})",
         {{"call", "initialise"}, {"gameId", "5123456"}, {"testMode", false}}},
        {R"({"type": "AdsReword"})", {{"call", "initialise"}, {"gameId", ""}, {"testMode", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The service keeps its calls from one case to the next, so each case checks that exactly
        // one was added and compares that last one.
        const std::size_t before = ads.calls().size();
        tw.scene("One", std::string(R"({"objects": [{"name": "Ads", "components": [)") + c.component + "]}]}");
        ASSERT_EQ(ads.calls().size(), before + 1);
        EXPECT_EQ(ads.calls().back(), c.expected);
    }
}

// Each case loads the scene again and resets the balance to 250. A finished video gives 250 + 100
// = 350, while the other two results leave 250 and differ in the line they log.
TEST_F(AdsRewordTest, OnlyAFinishedVideoPaysAHundredIntoItsOwnKey) {
    struct Case {
        AdResult result;
        std::int32_t points;  // starting from 250
        const char* line;
    };
    const Case cases[] = {
        {AdResult::Finished, 350, kFinishedLine},
        {AdResult::Skipped, 250, kSkippedLine},
        {AdResult::Failed, 250, kFailedLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(services::adResultName(c.result));
        load();
        // Drops the previous case's line, as the check below expects a list of exactly one.
        engine::Log::clear();
        save.adRewardPoints().set(250);
        ads.setResult(c.result);
        pressAdButton();
        EXPECT_EQ(save.adRewardPoints().get(), 250) << "nothing inside the press";
        tw.frames(1);
        EXPECT_EQ(store.getInt("PossessionPtKey"), c.points);
        EXPECT_EQ(save.possessionPoints().get(), 0) << "the shop's points are another key";
        EXPECT_EQ(adLines(), std::vector<std::string>{c.line});
        // A second frame would show a result that was delivered or paid twice.
        tw.frames(1);
        EXPECT_EQ(store.getInt("PossessionPtKey"), c.points) << "paid once";
    }
}

TEST_F(AdsRewordTest, NoVideoReadyDoesNothing) {
    load();
    ads.setReady(false);
    pressAdButton();
    tw.frames(2);
    EXPECT_EQ(shows(), 0u);
    EXPECT_EQ(ads.calls().back(), (json{{"call", "isReady"}, {"placement", "rewardedVideo"}, {"ready", false}}));
    EXPECT_TRUE(adLines().empty());
    // The key must be absent, which is stricter than a balance of 0: nothing may be written at
    // all.
    EXPECT_FALSE(store.hasKey("PossessionPtKey"));
}

TEST_F(AdsRewordTest, TheRewardIsPaidWhenTheSceneHasGoneMeanwhile) {
    load();
    pressAdButton();
    // The press has queued its result but no frame has run, so the component is gone when the
    // result arrives. The payment must not depend on the component still existing.
    tw.world.loadSceneNow("Other");
    tw.frames(1);
    // The store starts without a balance here, so the total equals one reward.
    EXPECT_EQ(save.adRewardPoints().get(), game::AdsReword::kReward);
    EXPECT_EQ(adLines(), std::vector<std::string>{kFinishedLine});
}

TEST_F(AdsRewordTest, WithoutAnAdServiceItSaysSoAndShowsNothing) {
    // This replaces the service given in SetUp, and has to come before load() because the
    // component looks for the service when it is created.
    tw.world.provide<services::AdService>(nullptr);
    load();
    const auto& lines = engine::Log::lines();
    const std::string said = "AdsReword \"AdsReword\": no ad service to initialise";
    EXPECT_NE(std::find(lines.begin(), lines.end(), said), lines.end());
    pressAdButton();
    tw.frames(1);
    EXPECT_TRUE(adLines().empty());
    EXPECT_TRUE(ads.calls().empty());
}

}  // namespace

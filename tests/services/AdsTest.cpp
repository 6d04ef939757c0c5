/*
 * Checks an ad service whose readiness and results come from a JSON script or from setters. The
 * service hands each result to the world's queue, and the next tick delivers it, so the tests call
 * show, tick the world and then read what was collected. Calls are also recorded as JSON, which
 * one test compares whole.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/World.hpp"
#include "platform/services/ScriptedAdService.hpp"

using nlohmann::json;
using services::AdResult;
using services::AdService;
using services::ScriptedAdService;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AdsTest : public ::testing::Test {
protected:
    // The service gets only a way to post to the world, so nothing is delivered until a test ticks
    // it. A script the service refuses throws out of here.
    std::unique_ptr<ScriptedAdService> make(const json& script = json::object()) {
        return std::make_unique<ScriptedAdService>([this](auto fn) { world.post(std::move(fn)); }, script);
    }
    // Shows the rewarded video and collects every result delivered.
    void show(AdService& ads) {
        ads.show(AdService::kRewardedVideo, [this](AdResult r) { results.push_back(r); });
    }

    engine::World world;
    // Results in the order delivered. They add up over several shows unless a test clears them.
    std::vector<AdResult> results;
};

TEST_F(AdsTest, TheResultArrivesInALaterFrameNeverInsideShow) {
    auto ads = make();
    show(*ads);
    EXPECT_TRUE(results.empty()) << "delivered inside show()";
    world.tick(kFrame);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
    world.tick(kFrame);
    EXPECT_EQ(results.size(), 1u) << "delivered once";
}

TEST_F(AdsTest, ScriptedReadinessAndResults) {
    struct Case {
        const char* script;
        bool ready;
        AdResult result;
    };
    // An empty script means ready and finished. Once "ready" is false, "result" no longer matters.
    const Case cases[] = {
        {R"({})", true, AdResult::Finished},
        {R"({"result": "finished"})", true, AdResult::Finished},
        {R"({"result": "skipped"})", true, AdResult::Skipped},
        {R"({"ready": true, "result": "failed"})", true, AdResult::Failed},
        {R"({"ready": false})", false, AdResult::Failed},
        {R"({"ready": false, "result": "finished"})", false, AdResult::Failed},  // not ready: the show fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The fixture lives for the whole test, so the previous row's result would still be here.
        results.clear();
        auto ads = make(json::parse(c.script));
        EXPECT_EQ(ads->isReady(AdService::kRewardedVideo), c.ready);
        show(*ads);
        world.tick(kFrame);
        EXPECT_EQ(results, std::vector<AdResult>{c.result});
    }
}

TEST_F(AdsTest, TheScriptCanChangeBetweenShows) {
    auto ads = make(json::parse(R"({"result": "skipped"})"));
    show(*ads);
    world.tick(kFrame);
    ads->setResult(AdResult::Finished);
    show(*ads);
    world.tick(kFrame);
    // Takes effect at once, without a tick.
    ads->setReady(false);
    EXPECT_FALSE(ads->isReady(AdService::kRewardedVideo));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Skipped, AdResult::Finished}));
}

TEST_F(AdsTest, ResultValuesAndNames) {
    // Reordering the enum would change these numbers without a compile error.
    EXPECT_EQ(static_cast<int>(AdResult::Failed), 0);
    EXPECT_EQ(static_cast<int>(AdResult::Skipped), 1);
    EXPECT_EQ(static_cast<int>(AdResult::Finished), 2);
    for (AdResult r : {AdResult::Failed, AdResult::Skipped, AdResult::Finished})
        EXPECT_EQ(services::adResultFromName(services::adResultName(r)), r);
    // Names are matched by case: the scripts' "finished" is known, this is not.
    EXPECT_EQ(services::adResultFromName("Finished"), std::nullopt);
}

TEST_F(AdsTest, NoOtherPlacementIsEverReady) {
    // The default script is ready, so only the placement can be the reason for the refusals below.
    // The failed show still reports through its callback.
    auto ads = make();
    EXPECT_FALSE(ads->isReady("interstitial"));
    ads->show("interstitial", [this](AdResult r) { results.push_back(r); });
    world.tick(kFrame);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
}

// A second tap on an ad button while the video is still open must not earn a second reward.
TEST_F(AdsTest, AShowWhileAVideoIsOpenFails) {
    auto ads = make();
    show(*ads);
    // The video counts as open from show() until the tick that delivers its result.
    EXPECT_FALSE(ads->isReady(AdService::kRewardedVideo));
    show(*ads);
    // One tick delivers both results in the order of the calls. The second show fails without
    // spoiling the first one's result.
    world.tick(kFrame);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished, AdResult::Failed}));
    EXPECT_TRUE(ads->isReady(AdService::kRewardedVideo)) << "ready again once the video has closed";
}

TEST_F(AdsTest, TheResultStillArrivesWhenTheServiceIsGone) {
    auto ads = make();
    show(*ads);
    // The result is already queued in the world, so delivering it must not touch the service
    // destroyed here.
    ads.reset();
    world.tick(kFrame);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
}

TEST_F(AdsTest, EveryCallIsKeptAsJson) {
    auto ads = make(json::parse(R"({"result": "skipped"})"));
    ads->initialise("1234567", true);
    ads->isReady(AdService::kRewardedVideo);
    show(*ads);
    const json expected = json::parse(R"([
        {"call": "initialise", "gameId": "1234567", "testMode": true},
        {"call": "isReady", "placement": "rewardedVideo", "ready": true},
        {"call": "show", "placement": "rewardedVideo", "result": "skipped"}
    ])");
    // No tick has run yet: a show is recorded with its result when it is called, not when the
    // result is delivered.
    EXPECT_EQ(ads->calls(), expected);
}

TEST_F(AdsTest, ABadScriptIsRefusedWithItsReason) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // Each reason is a piece of the message, which has to point at the faulty part. The misspelt
    // key is refused because ignoring it would quietly leave the default in force.
    const Case cases[] = {
        {R"([true])", "JSON object"},
        {R"({"ready": "yes"})", "\"ready\""},
        {R"({"result": "done"})", "\"result\""},
        {R"({"result": 2})", "\"result\""},
        {R"({"readdy": true})", "unknown key \"readdy\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            make(json::parse(c.script));
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace

/*
 * Plays the test advertisement in a simulated world, frame by frame, and checks what is on screen
 * and which result the caller gets. A show puts an overlay into the world, the overlay counts down
 * and reveals its buttons, and a tap on one closes it; the result follows one frame later. A show
 * that cannot start makes no overlay but also answers in a later frame. The tests count frames
 * from show(), at 60 to the second, and each tap uses up two of them, so the frame sums matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Input.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/TestAdService.hpp"
#include "support/TestWorld.hpp"

using engine::GameObject;
using services::AdResult;
using services::AdService;
using services::TestAdService;

namespace {

// Frame counts after show() at 60 frames a second: the skip button appears at 2 s, frame 120, and
// the video ends at 5 s, frame 300.
constexpr int kSkipFrame = static_cast<int>(TestAdService::kSkipAfterSeconds * 60);
constexpr int kEndFrame = static_cast<int>(TestAdService::kVideoSeconds * 60);

class TestAdServiceTest : public ::testing::Test {
protected:
    testing_support::TestWorld tw;
    // Held by pointer so that a test can replace or destroy the service while the world lives on.
    // It is declared after tw, so it is destroyed before the world it was built with.
    std::unique_ptr<TestAdService> ads = std::make_unique<TestAdService>(tw.world);
    std::vector<AdResult> results;

    void SetUp() override { ads->initialise("pokotama-test", true); }

    // Each answer is appended rather than overwritten, so a result delivered twice or in the wrong
    // order shows up in the vector.
    void show(const std::string& placement = AdService::kRewardedVideo) {
        ads->show(placement, [this](AdResult r) { results.push_back(r); });
    }
    // Gives null when no overlay is open, which the tests use to see that it has closed.
    GameObject* overlay() { return tw.world.findByPath(TestAdService::kOverlayName); }
    GameObject& part(const std::string& name) {
        return tw.object(std::string(TestAdService::kOverlayName) + "/" + name);
    }
    std::string countdown() { return part("Countdown").get<engine::Text>()->text(); }
    bool shown(const std::string& name) { return part(name).activeInHierarchy(); }
    // A finger down and up at the centre of the element, as the player would tap it: the click
    // comes in the second frame.
    void tap(GameObject& element) {
        tw.world.input().tap(element.get<engine::RectTransform>()->screenRect().center());
        tw.frames(2);
    }
    // Plays the video to its end and taps the close button.
    void watchToTheEnd() {
        // Counts the full video length from the moment of the call. Calling it some frames after
        // show() does no harm, since an ended video waits for its close button.
        tw.frames(kEndFrame);
        tap(part("CloseButton"));
    }
};

TEST_F(TestAdServiceTest, TheVideoCountsDownThenTheCloseButtonFinishesIt) {
    EXPECT_TRUE(ads->isReady(AdService::kRewardedVideo));
    show();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->get<engine::Canvas>()->sortOrder, TestAdService::kSortOrder);
    EXPECT_EQ(part("Title").get<engine::Text>()->text(), "テスト広告");
    EXPECT_EQ(countdown(), "残り 5 秒");
    EXPECT_FALSE(ads->isReady(AdService::kRewardedVideo)) << "not ready while the video is open";

    tw.frames(60);
    EXPECT_EQ(countdown(), "残り 4 秒");
    // Stops one frame short of the skip button: 60 + 59 = 119 frames, so the next single frame
    // must reveal it.
    tw.frames(kSkipFrame - 1 - 60);
    EXPECT_FALSE(shown("SkipButton"));
    tw.frames(1);
    EXPECT_TRUE(shown("SkipButton"));
    EXPECT_EQ(countdown(), "残り 3 秒");
    // Reaches frame 299, with 1/60 s left. The countdown still reads 1 there because it rounds up,
    // and turns to 0 only at the end.
    tw.frames(kEndFrame - 1 - kSkipFrame);
    EXPECT_EQ(countdown(), "残り 1 秒");
    EXPECT_FALSE(shown("CloseButton"));
    tw.frames(1);
    EXPECT_EQ(countdown(), "残り 0 秒");
    EXPECT_TRUE(shown("CloseButton"));
    EXPECT_FALSE(shown("SkipButton")) << "the close button takes the skip button's place";

    tw.seconds(3);
    EXPECT_TRUE(results.empty()) << "an ended video waits for the close button";
    ASSERT_NE(overlay(), nullptr);
    tap(part("CloseButton"));
    EXPECT_EQ(overlay(), nullptr) << "closed in the frame of the tap";
    EXPECT_TRUE(results.empty()) << "the result follows the closed overlay";
    tw.frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
    tw.seconds(1);
    EXPECT_EQ(results.size(), 1u) << "delivered once";
    EXPECT_TRUE(ads->isReady(AdService::kRewardedVideo)) << "ready again after the result";
}

TEST_F(TestAdServiceTest, TheSkipButtonComesAfterTwoSecondsAndSkips) {
    show();
    // The tap that follows takes two frames, 119 and 120. The finger goes down before the button
    // is there, so its appearance in frame 120 must not turn this into a click.
    tw.frames(kSkipFrame - 2);
    GameObject& skip = part("SkipButton");
    tap(skip);  // not there yet: the backdrop takes the tap
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(shown("SkipButton")) << "shown on the frame two seconds in";
    tap(skip);
    EXPECT_EQ(overlay(), nullptr);
    tw.frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
    // Runs past the point where the video would have ended, to show that a skipped one does not
    // report Finished as well.
    tw.frames(kEndFrame);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(TestAdServiceTest, ShowsThatCannotStartFailInALaterFrameWithoutAnOverlay) {
    struct Case {
        const char* name;
        const char* placement;
        std::string gameId;  // empty: not initialised
        bool initialise;
    };
    const Case cases[] = {
        {"not initialised", AdService::kRewardedVideo, "", false},
        {"initialised without a game id", AdService::kRewardedVideo, "", true},
        {"another placement", "interstitial", "pokotama-test", true},
        {"an empty placement", "", "pokotama-test", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // SetUp has already initialised the first service, so each case starts from a new one;
        // otherwise the case that is not initialised could not be made.
        ads = std::make_unique<TestAdService>(tw.world);
        if (c.initialise) ads->initialise(c.gameId, true);
        EXPECT_FALSE(ads->isReady(c.placement));
        show(c.placement);
        EXPECT_TRUE(results.empty()) << "delivered inside show()";
        EXPECT_EQ(overlay(), nullptr);
        tw.frames(1);
        EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
        tw.frames(1);
        EXPECT_EQ(results.size(), 1u);
    }
}

// A scene whose ad component has no game id must not switch off the ads set up at start-up.
TEST_F(TestAdServiceTest, AnEmptyGameIdLaterChangesNothing) {
    // SetUp gave a valid id before this call, so the service must keep that one and stay ready.
    ads->initialise("", true);
    EXPECT_TRUE(ads->isReady(AdService::kRewardedVideo));
    const auto& lines = engine::Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Ads] no game id: the ad service stays as it was"), lines.end());
}

// A second tap on an ad button while the video is open must not start another one.
TEST_F(TestAdServiceTest, AShowWhileAVideoIsOpenFailsAndTheOpenOneGoesOn) {
    show();
    show();
    // The refused second show answers after one frame, long before the open video can, so Failed
    // comes first in the results.
    tw.frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
    std::size_t overlays = 0;
    // Counts every object of that name, since a lookup by path returns a single object and would
    // hide a second overlay.
    for (const auto& o : tw.world.objects()) overlays += o->name() == TestAdService::kOverlayName;
    EXPECT_EQ(overlays, 1u);
    watchToTheEnd();
    tw.frames(1);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Finished}));
}

TEST_F(TestAdServiceTest, ItPlaysWhileTheGameIsPaused) {
    // With a time scale of 0 the scaled game time stands still, so the countdown has to run on
    // unscaled time.
    tw.world.time().setTimeScale(0);
    show();
    tw.frames(kEndFrame);
    EXPECT_TRUE(shown("CloseButton"));
    tap(part("CloseButton"));
    tw.frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
    EXPECT_EQ(tw.world.time().timeScale(), 0.0f) << "the caller sets the time scale back, not the ad";
}

TEST_F(TestAdServiceTest, TheVideoMovesInsideItsFrame) {
    show();
    const engine::Rect frame = part("Video").get<engine::RectTransform>()->screenRect();
    auto& egg = *part("Video/Egg").get<engine::RectTransform>();
    auto& bar = *part("Video/Bar0").get<engine::Image>();
    const engine::Color firstColour = bar.color;
    engine::Vec2 last = egg.screenRect().min;
    int moves = 0;
    for (int i = 0; i < kEndFrame; ++i) {
        tw.frames(1);
        const engine::Rect r = egg.screenRect();
        // With both the lowest and the highest corner inside, the whole rectangle of the egg is
        // inside the frame.
        EXPECT_TRUE(frame.contains(r.min) && frame.contains(r.max)) << "frame " << i;
        moves += r.min != last;
        last = r.min;
    }
    // The egg has to change position in each of the 300 frames; a single frame at rest makes the
    // count fall short.
    EXPECT_EQ(moves, kEndFrame);
    EXPECT_NE(bar.color, firstColour);
}

TEST_F(TestAdServiceTest, NothingBeneathTheOverlayGetsATouch) {
    GameObject& hud = tw.world.createObject("Hud");
    // A canvas with a high sort order of its own, so the overlay must still lie above it to take
    // the touches.
    hud.add<engine::Canvas>().sortOrder = 1000;
    GameObject& pause = tw.world.createObject("PauseButton", &hud);
    auto& rt = pause.add<engine::RectTransform>();
    // Anchors at opposite corners with no size delta stretch the button over its whole canvas, so
    // a tap at its centre would hit it if nothing lay above.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    pause.add<engine::Image>();
    int clicks = 0;
    pause.add<engine::Button>().addClickListener([&] { ++clicks; });

    show();
    tap(pause);
    // The tap before this has used two frames already, so the skip button is certainly shown when
    // it is tapped below.
    tw.frames(kSkipFrame);
    tap(pause);
    EXPECT_EQ(clicks, 0);
    tap(part("SkipButton"));
    tap(pause);
    EXPECT_EQ(clicks, 1) << "touches reach the game again once the overlay is gone";
}

TEST_F(TestAdServiceTest, TheOverlayStaysThroughASceneLoadAndGoesWhenClosed) {
    tw.scene("First", R"({"objects": [{"name": "FirstThing"}]})");
    tw.content.addScene("Second", R"({"objects": [{"name": "SecondThing"}]})");
    show();
    tw.frames(60);
    // The overlay is opened in the first scene and must outlive it, though the scene's own objects
    // go.
    tw.world.loadScene("Second");
    tw.frames(1);
    EXPECT_EQ(tw.world.activeSceneName(), "Second");
    EXPECT_EQ(tw.world.find("FirstThing"), nullptr);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(countdown(), "残り 4 秒") << "the countdown goes on";
    // 61 frames have passed, 60 before the load and one after, so 239 more bring the video to
    // frame 300.
    tw.frames(kEndFrame - 61);
    tap(part("CloseButton"));
    tw.frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_NE(tw.world.find("SecondThing"), nullptr);
    // Loading another scene would bring to light an overlay that was still being carried across
    // loads.
    tw.world.loadSceneNow("First");
    EXPECT_EQ(overlay(), nullptr) << "nothing of it is kept after it closed";
}

TEST_F(TestAdServiceTest, TheResultStillArrivesWhenTheServiceIsGone) {
    show();
    // The overlay is still open here, so it has to finish and deliver the result without the
    // service object that started it.
    ads.reset();
    watchToTheEnd();
    tw.frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
}

TEST_F(TestAdServiceTest, TwoTapsInOneFrameCloseOnce) {
    show();
    tw.frames(kEndFrame);
    GameObject& close = part("CloseButton");
    // Calls click() directly, because two taps through the input need several frames and the first
    // would have closed the overlay before the second arrived.
    close.get<engine::Button>()->click();
    close.get<engine::Button>()->click();
    tw.frames(2);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
}

}  // namespace

/*
 * Opens the options popup in a small scene and checks both what its widgets show and what its
 * handlers write. Tests seed the key-value store where they need stored values, then call open(),
 * which loads the scene, runs one frame and opens the popup, so seeding has to come first. After
 * that they call the popup's handlers directly or click a button. Results are read back through
 * widget paths under one panel, the store, the audio category volumes, and the clipboard and URL
 * opener that the fixture supplies.
 */
#include <gtest/gtest.h>

#include "audio/OptionPopupController.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/LoggingClipboard.hpp"
#include "platform/services/LoggingUrlOpener.hpp"
#include "platform/services/WebAddresses.hpp"
#include "audio/AudioRegistration.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "support/TestWorld.hpp"

using game::OptionPopupController;

namespace {

// The helpers below append to this, so the trailing slash matters: text("Status/Item4/Count")
// looks up "OptionPopup/Window/Panel/Status/Item4/Count".
const std::string kPanel = "OptionPopup/Window/Panel/";

// The options popup as a screen holds it, over the persistent managers.
class OptionPopupTest : public ::testing::Test {
protected:
    // The game's own content for the popup's template, with only the audio layer registered.
    struct World : testing_support::TestWorld {
        engine::MemoryKeyValueStore store;
        World() : TestWorld(testing_support::kGameContent) {
            game::registerAudio();
            // The world is given the address of the same store the tests write to, so values set
            // through w.store are the ones the popup reads.
            world.provide<engine::KeyValueStore>(&store);
        }
    } w;
    services::LoggingClipboard clipboard;
    services::LoggingUrlOpener opener;
    // Only two pages are configured. "staff1" is left out on purpose for the links test, which
    // expects a log line instead of an opened page.
    services::WebAddresses web{{{"contact", "https://example.com/contact"}, {"staff3", "https://example.com/staff/3"}}};

    // Services and the scene description are only registered here. Loading is left to open(), so
    // that a test can still change the store before the popup exists.
    void SetUp() override {
        w.world.provide<services::Clipboard>(&clipboard);
        w.world.provide<services::UrlOpener>(&opener);
        w.world.provide<services::WebAddresses>(&web);
        w.content.addScene("Options", R"({"objects": [
            {"name": "AudioSeManager", "components": [{"type": "CuePlayer"}, {"type": "AudioSeManager"}]},
            {"template": "ui/OptionPopup"}]})");
    }
    // May be called several times in one test: the table-driven tests seed new values and load the
    // scene again for each row.
    void open() {
        w.world.loadSceneNow("Options");
        w.frames(1);
        popup().onOpenPopup();
    }
    // Looks the component up on every call instead of keeping a reference, because open() can load
    // the scene again within a test.
    OptionPopupController& popup() { return w.component<OptionPopupController>("OptionPopup"); }
    std::string text(const std::string& path) { return w.component<engine::Text>(kPanel + path).text(); }
    engine::Button& button(const std::string& path) { return w.component<engine::Button>(kPanel + path); }
    // Asks about the whole hierarchy, so a widget inside a closed tab does not count as shown.
    // marks() therefore needs the Sound tab open.
    bool shown(const std::string& path) { return w.object(kPanel + path).activeInHierarchy(); }
    // Reads the tint of the costume's own image, not of its "Picture" child, which holds the
    // costume's sprite.
    engine::Color background(int costume) {
        return w.component<engine::Image>(kPanel + "Status/Dressup" + std::to_string(costume)).color;
    }
    // Adds one for each of the five slots whose mark is visible. For "Bgm" and k = 2 the path is
    // "Sound/BgmSlot2/Mark". It gives a count only, not which slots are lit.
    int marks(const char* volume) {
        int n = 0;
        for (int k = 0; k < 5; ++k) n += shown(std::string("Sound/") + volume + "Slot" + std::to_string(k) + "/Mark");
        return n;
    }
};

// Red is the background of the costume being worn, white that of the others.
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

// The rows sit on both sides of each cap. 9,999,999 points are still written out and one more
// gives "9999999+ pt"; a stock of 999 gives "×999" and 1000 gives "999+" without the sign. Small
// stocks are padded to three digits, so 7 reads "×007".
TEST_F(OptionPopupTest, TheStatusTabShowsNamePointsAndCappedCounts) {
    const struct {
        std::int32_t points;
        const char* pointsText;
        std::int32_t stock;
        const char* stockText;
    } cases[] = {{9'999'999, "9999999 pt", 999, "×999"}, {10'000'000, "9999999+ pt", 1000, "999+"}, {0, "0 pt", 7, "×007"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointsText);
        // The name ends in a full-width space, which must reach the label untrimmed.
        w.store.setString("USER_NAME", "たまご　");
        w.store.setInt("POSSESSION_PT", c.points);
        w.store.setInt("EQUIPMENT_ID_04", c.stock);
        open();
        EXPECT_TRUE(w.object("OptionPopup/Window").activeSelf());
        EXPECT_TRUE(shown("Status"));
        EXPECT_FALSE(shown("Tab0/Plain")) << "the selected tab shows its own look";
        EXPECT_TRUE(shown("Tab1/Plain"));
        EXPECT_FALSE(shown("Sound"));
        EXPECT_EQ(text("Status/NameBox/Name"), "たまご　");
        EXPECT_EQ(text("Status/PointBox/Points"), c.pointsText);
        EXPECT_EQ(text("Status/Item4/Count"), c.stockText);
        // Nothing is stored for item 1, so an absent count has to read as zero.
        EXPECT_EQ(text("Status/Item1/Count"), "×000");
    }
}

// With no DRESSUP_ID value stored, costumes 1 to 7 are disabled, have no sprite and stay white,
// while costume 0 needs no purchase.
TEST_F(OptionPopupTest, WithNoCostumeBoughtOnlyTheDefaultIsUsableAndRed) {
    open();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(button("Status/Dressup" + std::to_string(i)).interactable, i == 0);
        const auto& picture = w.component<engine::Image>(kPanel + "Status/Dressup" + std::to_string(i) + "/Picture");
        EXPECT_EQ(picture.sprite.name.empty(), i != 0);
        EXPECT_EQ(background(i), i == 0 ? kRed : kWhite);
    }
}

// The same handler both puts a costume on and takes it off. The first call stores 3 as the active
// id; the second finds 3 already active and stores 0, and the red background moves along with it.
TEST_F(OptionPopupTest, ChoosingTheWornCostumeAgainGoesBackToTheDefault) {
    w.store.setInt("DRESSUP_ID_03", 1);
    open();
    EXPECT_TRUE(button("Status/Dressup3").interactable);
    popup().onChangeDressup03();
    EXPECT_EQ(w.store.getInt("ACTIVE_DRESSUP_ID"), 3);
    EXPECT_EQ(background(3), kRed);
    EXPECT_EQ(background(0), kWhite);
    popup().onChangeDressup03();
    EXPECT_EQ(w.store.getInt("ACTIVE_DRESSUP_ID"), 0);
    EXPECT_EQ(background(3), kWhite);
    EXPECT_EQ(background(0), kRed);
}

TEST_F(OptionPopupTest, VolumeStepsActAtOnceAndStayWithinZeroToFive) {
    const struct {
        const char* what;
        std::int32_t from;
        // A pointer to the handler lets each row choose its own button while the checks below stay
        // shared.
        void (OptionPopupController::*press)();
        std::int32_t to;
        bool upUsable, downUsable;
    } cases[] = {
        {"music 1 down goes silent", 1, &OptionPopupController::onBgmLevelDown, 0, true, false},
        {"music 0 down stays", 0, &OptionPopupController::onBgmLevelDown, 0, true, false},
        {"music 4 up reaches the top", 4, &OptionPopupController::onBgmLevelUp, 5, false, true},
        {"music 5 up stays", 5, &OptionPopupController::onBgmLevelUp, 5, false, true},
        {"music 3 up", 3, &OptionPopupController::onBgmLevelUp, 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.store.setInt("AUDIOLEVEL_BGM", c.from);
        w.store.setInt("AUDIOLEVEL_SE", 2);
        open();
        popup().onTabList03();
        EXPECT_TRUE(shown("Sound"));
        (popup().*c.press)();
        EXPECT_EQ(w.store.getInt("AUDIOLEVEL_BGM"), c.to);
        // Each step is worth 0.2 of full volume, so step 5 is 1.0 and step 0 is silence.
        EXPECT_FLOAT_EQ(w.audio.categoryVolume("BGM"), 0.2f * static_cast<float>(c.to));
        // The sound effect step stays at 2, hence 0.4: a music button must not touch the other
        // category.
        EXPECT_FLOAT_EQ(w.audio.categoryVolume("SE"), 0.4f);
        EXPECT_EQ(marks("Bgm"), c.to);
        EXPECT_EQ(marks("Se"), 2);
        EXPECT_EQ(button("Sound/BgmUp").interactable, c.upUsable);
        EXPECT_EQ(button("Sound/BgmDown").interactable, c.downUsable);
    }
}

TEST_F(OptionPopupTest, SoundEffectStepsHaveTheirOwnButtons) {
    w.store.setInt("AUDIOLEVEL_BGM", 5);
    w.store.setInt("AUDIOLEVEL_SE", 5);
    open();
    popup().onTabList03();
    EXPECT_FALSE(button("Sound/SeUp").interactable);
    // Five calls bring the step from 5 to 0 and two more must leave it there. Calling the handler
    // directly gets past the disabled button, so the handler itself has to hold the limit.
    for (int i = 0; i < 7; ++i) popup().onSeLevelDown();
    EXPECT_EQ(w.store.getInt("AUDIOLEVEL_SE"), 0);
    EXPECT_FLOAT_EQ(w.audio.categoryVolume("SE"), 0.0f);
    EXPECT_FALSE(button("Sound/SeDown").interactable);
    EXPECT_EQ(w.store.getInt("AUDIOLEVEL_BGM"), 5);
}

TEST_F(OptionPopupTest, AStoredStepOutsideTheRangeChangesNothing) {
    w.store.setInt("AUDIOLEVEL_BGM", 9);
    w.store.setInt("AUDIOLEVEL_SE", 3);
    // At 0.2 a step, a music step of 9 would ask for 1.8. The volume set here must still stand
    // after the popup and its Sound tab are opened.
    w.audio.setCategoryVolume("BGM", 0.6f);
    w.audio.setCategoryVolume("SE", 0.6f);
    open();
    popup().onTabList03();
    EXPECT_FLOAT_EQ(w.audio.categoryVolume("BGM"), 0.6f);
    EXPECT_FLOAT_EQ(w.audio.categoryVolume("SE"), 0.6f) << "the sound step after a bad music step is left too";
}

TEST_F(OptionPopupTest, TheAccountTabShowsAndCopiesTheId) {
    w.store.setString("USER_ID", "k3v9x0aa");
    open();
    popup().onTabList02();
    EXPECT_TRUE(shown("Account"));
    EXPECT_FALSE(shown("Status"));
    EXPECT_EQ(text("Account/IdBox/UserId"), "k3v9x0aa");
    // Goes through the button's click instead of a handler, so the template's wiring of the button
    // is covered as well.
    button("Account/CopyButton").click();
    EXPECT_EQ(clipboard.text(), "k3v9x0aa");
}

TEST_F(OptionPopupTest, LinksOpenTheirConfiguredPages) {
    open();
    popup().onOpenBrowse();
    popup().onOpenStaff03();
    popup().onOpenStaff01();  // not configured here
    // Comparing the whole list also shows that the unconfigured staff page opened nothing.
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.com/contact", "https://example.com/staff/3"}));
    EXPECT_TRUE(w.loggedContaining("「staff1」のページが設定されていません"));
}

}  // namespace

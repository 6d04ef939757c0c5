/*
 * Checks the picture book: which cards are locked, what the detail popup shows for an entry and
 * how its picture moves. Tests put defeat counts and the worn costume in the store, open the
 * scene, then click cards or call the manager's button methods and read the result. Enemy cards
 * have two steps, as the first defeat uncovers the card and a higher count, 150 for entry 007 and
 * 5 for 101, opens the profile.
 */
#include <gtest/gtest.h>

#include "frontend/PictureBookUIManager.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/NumberText.hpp"
#include "support/GameWorld.hpp"

using game::PictureBookUIManager;

namespace {

const std::string kDetail = "Canvas/Popup/Panel/";
const engine::Color kFull{1, 1, 1, 1};

class PictureBookTest : public ::testing::Test {
protected:
    testing_support::GameWorld w;

    // Cards show their lock as soon as the scene is open, so the tests write defeat counts and the
    // costume to the store first. Calling it again reloads the scene with the store's new values.
    void open() {
        w.world.loadSceneNow("PictureBookScene");
        w.frames(1);
    }
    PictureBookUIManager& book() { return w.component<PictureBookUIManager>("PictureBookUIManager"); }
    bool shown(const std::string& path) { return w.object(path).activeInHierarchy(); }
    // Reads the lock's own flag, where shown() also needs every parent to be active. That lets a
    // test check cards in the second area while that area is hidden.
    bool locked(const std::string& card) { return w.object(card + "/Lock").activeSelf(); }
    std::string text(const std::string& path) { return w.component<engine::Text>(kDetail + path).text(); }
    void press(const std::string& card) {
        w.component<engine::Button>(card).click();
        w.frames(1);
    }
};

TEST_F(PictureBookTest, AFreshStoreLocksEveryEnemyAndLeavesThePlayerSideOpen) {
    open();
    EXPECT_EQ(w.cues().front(), "BGM_Out_PictureBook");
    EXPECT_TRUE(shown("Canvas/ViewArea0"));
    EXPECT_FALSE(shown("Canvas/ViewArea1"));
    for (int i = 1; i <= 12; ++i) {
        // The number is padded to three digits, so 1 gives Ene001 and 12 gives Ene012.
        const std::string card = "Canvas/ViewArea0/Ene" + game::NumberText::zeroPadded(i, 3);
        EXPECT_TRUE(locked(card)) << card;
        EXPECT_NE(w.component<engine::Image>(card + "/Card/Picture").color, kFull) << card << " keeps its locked tint";
    }
    for (const char* card : {"Canvas/ViewArea1/Ene101", "Canvas/ViewArea1/Ene102", "Canvas/ViewArea1/Ene103", "Canvas/ViewArea1/Ene301"})
        EXPECT_TRUE(locked(card)) << card;
    for (const char* card : {"Canvas/ViewArea1/Player0", "Canvas/ViewArea1/Player1", "Canvas/ViewArea1/Player2"})
        EXPECT_FALSE(w.object(card).findChild("Lock")) << card;
}

// The detail by defeat count, at the unlock boundaries.
TEST_F(PictureBookTest, ProfilesOpenAtTheUnlockCount) {
    // Entry 007 is tried at 0, at 149 and at 150, so both steps are seen: one defeat short of the
    // limit the card is uncovered but its profile is still closed. Entry 301 shows that a single
    // defeat is enough to uncover a card.
    const struct {
        const char* entry;
        std::int32_t defeats;
        const char* card;
        const char* condition;
        bool uncovered, profileOpen;
    } cases[] = {
        {"007", 0, "Canvas/ViewArea0/Ene007", "150体捕食で開放", false, false},
        {"007", 149, "Canvas/ViewArea0/Ene007", "150体捕食で開放", true, false},
        {"007", 150, "Canvas/ViewArea0/Ene007", "150体捕食で開放", true, true},
        {"101", 4, "Canvas/ViewArea1/Ene101", "5体捕食で開放", true, false},
        {"101", 5, "Canvas/ViewArea1/Ene101", "5体捕食で開放", true, true},
        {"301", 1, "Canvas/ViewArea1/Ene301", "5体捕食で開放", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " at " + std::to_string(c.defeats));
        w.store.setInt(std::string("DEFEAT_ENE") + c.entry, c.defeats);
        open();
        EXPECT_EQ(!locked(c.card), c.uncovered);
        EXPECT_EQ(w.component<engine::Image>(std::string(c.card) + "/Card/Picture").color == kFull, c.uncovered);
        // The second area is hidden when the scene opens, so its tab comes first, as it would for
        // a player.
        if (std::string(c.card).find("ViewArea1") != std::string::npos) book().OnTabButton01();
        w.component<engine::Button>(std::string(c.card) + "/Card").click();  // the detail itself does not test the count
        w.frames(1);
        EXPECT_TRUE(shown("Canvas/Popup"));
        EXPECT_EQ(text("Subjugation/Count"), std::to_string(c.defeats));
        EXPECT_EQ(text("Subjugation/Detail"), c.condition);
        // The mask and the stamp are opposites. At 149 defeats the mask covers the description and
        // there is no stamp, and at 150 it is the other way round.
        EXPECT_EQ(shown(kDetail + "DescriptionBox/Mask"), !c.profileOpen);
        EXPECT_EQ(shown(kDetail + "Stamp"), c.profileOpen);
        // The store lives as long as the fixture, so the count is removed to keep it from reaching
        // later cases.
        w.store.deleteKey(std::string("DEFEAT_ENE") + c.entry);
    }
}

TEST_F(PictureBookTest, AnEntryShowsItsNameProfilePictureAndOnlyItsOwnExtra) {
    w.store.setInt("DEFEAT_ENE101", 9);
    w.store.setInt("DEFEAT_ENE004", 1);
    open();
    book().OnTabButton01();
    press("Canvas/ViewArea1/Ene101/Card");
    EXPECT_EQ(text("CharaName"), "めだまやキング");
    EXPECT_EQ(text("DescriptionBox/Description"), "半熟になりたかったのに、\nちょっと煮えすぎちゃった王様");
    EXPECT_EQ(w.component<engine::Image>(kDetail + "PictureFrame/CharaImage").sprite.name, "bosses/Ene101_Medamaya");
    EXPECT_TRUE(shown(kDetail + "Ene101Extra"));
    press("Canvas/Popup/Panel/CloseButton");
    EXPECT_FALSE(shown("Canvas/Popup"));
    book().OnTabButton00();
    press("Canvas/ViewArea0/Ene004/Card");
    // The popup is the same object for both entries, so the parts of the earlier one have to be
    // switched off when the next is shown.
    EXPECT_TRUE(shown(kDetail + "Ene004Extra"));
    EXPECT_FALSE(shown(kDetail + "Ene101Extra")) << "never two extras at once";
    EXPECT_EQ(text("CharaName"), "Mr.たまご寿司");
}

TEST_F(PictureBookTest, TheTwelfthEntryHasThePlainName) {
    open();
    // Called on a store without defeats: the method opens the detail even for a locked entry. The
    // name is the same as that of entry 004.
    book().OnEneButtonID012();
    EXPECT_EQ(text("CharaName"), "Mr.たまご寿司");
    book().OnEneButtonID011();
    EXPECT_EQ(text("CharaName"), "煮卵ギャル　卵");
}

TEST_F(PictureBookTest, PlayerSideEntriesHaveNoCountAndTheFirstWearsTheCostume) {
    w.store.setInt("ACTIVE_DRESSUP_ID", 3);
    open();
    book().OnEneButtonID103();  // an enemy first, so its parts must go
    book().OnPlayerButton00();
    EXPECT_EQ(text("CharaName"), "ぷりむちゃん");
    EXPECT_FALSE(shown(kDetail + "Subjugation"));
    EXPECT_FALSE(shown(kDetail + "DescriptionBox/Mask"));
    EXPECT_FALSE(shown(kDetail + "Stamp"));
    EXPECT_FALSE(shown(kDetail + "Ene103Extra"));
    // The first player entry builds its picture name from the stored costume, so id 3 gives
    // costume_3. The entry opened next has a fixed picture.
    EXPECT_EQ(w.component<engine::Image>(kDetail + "PictureFrame/CharaImage").sprite.name, "player/costume_3");
    book().OnPlayerButton02();
    EXPECT_EQ(text("CharaName"), "おんどりさん");
    EXPECT_EQ(w.component<engine::Image>(kDetail + "PictureFrame/CharaImage").sprite.name, "book/ondori");
}

// Every entry's picture moves in the entry's own animation, and stands still once closed.
TEST_F(PictureBookTest, TheDetailPictureMovesInTheEntrysOwnAnimation) {
    w.store.setInt("ACTIVE_DRESSUP_ID", 3);
    open();
    // Both references are taken once, which holds because the scene is not loaded again inside the
    // loop.
    auto& animator = w.component<engine::Animator>(kDetail + "PictureFrame/CharaImage");
    auto& picture = w.component<engine::RectTransform>(kDetail + "PictureFrame/CharaImage");
    const struct {
        void (PictureBookUIManager::*open)();
        const char* state;
    } cases[] = {
        {&PictureBookUIManager::OnEneButtonID001, "Ene001"}, {&PictureBookUIManager::OnEneButtonID007, "Ene007"},
        {&PictureBookUIManager::OnEneButtonID012, "Ene012"}, {&PictureBookUIManager::OnEneButtonID102, "Ene102"},
        {&PictureBookUIManager::OnEneButtonID301, "Ene301"}, {&PictureBookUIManager::OnPlayerButton00, "Player03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        (book().*c.open)();
        EXPECT_EQ(animator.currentState(), c.state);
        // Over a few moments of its loop the picture leaves its resting place and size.
        bool moved = false;
        // Looks at the picture every 3 frames, up to 120 frames in all, and stops at the first
        // movement. A single look could fall on a moment when the loop passes through its resting
        // pose.
        for (int i = 0; i < 40 && !moved; ++i) {
            w.frames(3);
            const engine::Vec3 scale = w.object(kDetail + "PictureFrame/CharaImage").transform().localScale();
            // Position or scale may change, as one animation can shift the picture and another
            // only stretch it. Resting means position 0 and scale 1.
            moved = picture.anchoredPosition.x != 0 || picture.anchoredPosition.y != 0 || scale.x != 1 || scale.y != 1;
        }
        EXPECT_TRUE(moved);
        book().OnClosePopup();
        w.frames(1);
        // The picture has to be back at rest before the next case, or an offset left by this entry
        // would pass as movement of the next one.
        const engine::Vec3 scale = w.object(kDetail + "PictureFrame/CharaImage").transform().localScale();
        EXPECT_EQ(picture.anchoredPosition.x, 0);
        EXPECT_EQ(picture.anchoredPosition.y, 0);
        EXPECT_EQ(scale.x, 1);
        EXPECT_EQ(scale.y, 1) << "closed, the picture rests in its place";
        EXPECT_EQ(animator.currentState(), "") << "and its animation has stopped";
    }
    // Every entry of the book and every costume has its state.
    ASSERT_EQ(book()._EnemyEntries.size(), 16u);
    // Playing a state that does not exist leaves a "no state" line in the log, so all states are
    // played first and the log is searched once. The names run from the entry ids, such as Ene001,
    // to Player00 through Player07 for the costumes.
    for (const auto& entry : book()._EnemyEntries) animator.play("Ene" + entry.id);
    for (int costume = 0; costume < 8; ++costume) animator.play("Player0" + std::to_string(costume));
    EXPECT_FALSE(w.loggedContaining("no state")) << "no state is missing from the animation";
}

// Three tabs share two view areas, so the visible area does not tell which tab is selected. The On
// and Off looks do, except that the secret tab shows nothing when it is not selected.
TEST_F(PictureBookTest, TabsShowTheirAreaAndTheSecretTabHasNoUnselectedLook) {
    open();
    book().OnTabButton01();
    EXPECT_TRUE(shown("Canvas/ViewArea1"));
    EXPECT_FALSE(shown("Canvas/ViewArea0"));
    EXPECT_TRUE(shown("Canvas/Tab1On"));
    EXPECT_TRUE(shown("Canvas/Tab0Off"));
    EXPECT_FALSE(shown("Canvas/Tab2Off"));
    book().OnTabButton02();
    EXPECT_TRUE(shown("Canvas/Tab2On"));
    EXPECT_TRUE(shown("Canvas/ViewArea1")) << "the secret tab shows the second area";
    EXPECT_TRUE(shown("Canvas/Tab1Off"));
}

}  // namespace

/*
 * Checks popups that are shown and hidden by index together with one shared background. Scene
 * buttons reach them through operations registered by name, and the tests look up the same names.
 * popupScene builds four hidden popups, a hidden background and a button bound to one operation.
 * That binding is checked while the scene loads, so an index past the popup list fails before
 * anyone presses the button.
 */
#include <gtest/gtest.h>

#include "frontend/FrontendWorld.hpp"
#include "frontend/PopupHedeManager.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ContentError.hpp"

namespace frontend_tests {
namespace {

// Three popups and the shared background, and a button per operation a case names.
std::string popupScene(const std::string& buttonCall) {
    // The operation name is spliced into the button's call, so "onPopup05" becomes
    // "PopupHedeManager.onPopup05". The list has indexes 0 to 3.
    return R"(, {"name": "Popups", "components": [{"type": "PopupHedeManager",
                  "_Popup": ["@P0", "@P1", "@P2", "@P3"], "_UIBackGround": "@Bg"}]},
              {"name": "P0", "active": false}, {"name": "P1", "active": false},
              {"name": "P2", "active": false}, {"name": "P3", "active": false}, {"name": "Bg", "active": false},
              {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
                  {"type": "Button", "onClick": [{"target": "@Popups", "call": "PopupHedeManager.)" +
           buttonCall + R"("}]}]}]})";
}

TEST(PopupHedeManagerTest, OperationsShowAndHideThePopupAndTheSharedBackground) {
    // An on operation shows its popup and the background, an off operation hides both, and the
    // Only forms leave the background alone. In the third case popup 2 is still up, yet offPopup01
    // has taken the background away.
    const struct {
        std::vector<std::string> ops;
        std::vector<bool> shown;  // P0, P1, P2, P3, background
    } cases[] = {
        {{"onPopup00"}, {true, false, false, false, true}},
        {{"onPopup00", "offPopup00", "onPopup03"}, {false, false, false, true, true}},
        // The background is not counted: closing one popup hides it under another.
        {{"onPopup01", "onPopup02", "offPopup01"}, {false, false, true, false, false}},
        {{"onPopup01", "onPopup02", "offPopup01Only"}, {false, false, true, false, true}},
        {{"onOnlyUIBackGround"}, {false, false, false, false, true}},
        {{"onPopup03", "offOnlyUIBackGround"}, {false, false, false, true, false}},
    };
    for (const auto& c : cases) {
        // A new world for each case, so that it starts with everything hidden.
        FrontendWorld w;
        w.textScene("S", popupScene("onPopup00"));
        w.load("S");
        auto& popups = w.component<game::PopupHedeManager>("Popups");
        const auto* type = engine::ComponentRegistry::instance().find("PopupHedeManager");
        // Looking up an unknown name gives null, so the names in the table must be registered
        // ones.
        for (const auto& op : c.ops) type->operation(op)->run(popups);
        const char* names[] = {"P0", "P1", "P2", "P3", "Bg"};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(w.object(names[k]).activeSelf(), c.shown[k]) << names[k] << " after " << c.ops.back();
    }
}

TEST(PopupHedeManagerTest, EveryIndexHasItsOperationsWithIndexTenSpeltOnPopup010) {
    FrontendWorld w;  // registers the game's components
    const auto* type = engine::ComponentRegistry::instance().find("PopupHedeManager");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"onPopup00", "onPopup09", "onPopup010", "offPopup10", "offPopup10Only", "offPopup00Only"})
        EXPECT_NE(type->operation(name), nullptr) << name;
    // Showing index ten is spelt with an extra zero while hiding it is not, and scene data has to
    // use exactly these names.
    EXPECT_EQ(type->operation("onPopup10"), nullptr);
}

TEST(PopupHedeManagerTest, AButtonCallingAPopupTheScreenDoesNotHaveFailsAtLoad) {
    FrontendWorld w;
    // Index 3 is the last in the list and loads, while index 5 below lies outside it.
    w.textScene("Fine", popupScene("offPopup03Only"));
    EXPECT_NO_THROW(w.load("Fine"));
    w.textScene("Short", popupScene("onPopup05"));
    try {
        w.load("Short");
        FAIL() << "the scene loaded";
    } catch (const engine::ContentError& e) {
        // The message has to name the scene, the button's path and the popup index, so that a
        // content author can find the wrong call.
        const std::string what = e.what();
        EXPECT_NE(what.find("Short"), std::string::npos) << what;
        EXPECT_NE(what.find("Canvas/Button"), std::string::npos) << what;
        EXPECT_NE(what.find("popup 5"), std::string::npos) << what;
    }
}

TEST(PopupHedeManagerTest, TheGameScreensCoverEveryPopupTheirButtonsUse) {
    // Loads the game's own scenes, so the check made at load runs over their real buttons.
    for (const char* scene : {"StageSelectScene", "TitleScene"}) {
        FrontendWorld w;
        EXPECT_NO_THROW(w.world.loadSceneNow(scene)) << scene;
    }
}

}  // namespace
}  // namespace frontend_tests

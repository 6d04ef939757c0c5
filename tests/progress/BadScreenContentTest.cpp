// A bad catalogue or picture-book entry in a scene is a load error that names the field, never a
// crash or a silently wrong screen.
#include <gtest/gtest.h>

#include "platform/engine/ContentError.hpp"
#include "support/GameWorld.hpp"

namespace {

// Each case breaks one rule of an otherwise well-formed entry: a missing price, an id of 0, a
// price of −1, an empty title, a one-digit number, an unlock count of 0 or none at all.
TEST(BadScreenContent, ShopGoodsAndBookEntriesAreChecked) {
    const struct {
        const char* component;
        const char* field;
        const char* value;
        const char* says;
    } cases[] = {
        {"ShopManager", "_Items", R"([{"title": "しょうゆ", "id": 1}])", "expected {\"title\", \"id\", \"price\"}"},
        {"ShopManager", "_Items", R"([{"title": "しょうゆ", "id": 0, "price": 300}])", "a shop id must be 1 or more"},
        {"ShopManager", "_Dressups", R"([{"title": "x", "id": 2, "price": -1}])", "a price may not be negative"},
        {"ShopManager", "_Items", R"([{"title": "", "id": 1, "price": 300}])", "a shop title may not be empty"},
        {"PictureBookUIManager", "_EnemyEntries", R"([{"id": "7", "unlock": 30, "name": "a", "description": "b"}])",
         "an entry number has three digits"},
        {"PictureBookUIManager", "_EnemyEntries", R"([{"id": "007", "unlock": 0, "name": "a", "description": "b"}])",
         "an unlock count is at least 1"},
        {"PictureBookUIManager", "_EnemyEntries", R"([{"id": "007", "name": "a", "description": "b"}])",
         "needs its \"unlock\" count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        testing_support::GameWorld w;
        // The pieces join into a scene with one object called "Screen", whose single component has
        // the bad list as its field. The value is pasted in as raw JSON, so it must be valid JSON
        // itself.
        w.content.addScene("Bad", std::string(R"({"objects": [{"name": "Screen", "components": [{"type": ")") + c.component +
                                      R"(", ")" + c.field + R"(": )" + c.value + "}]}]}");
        try {
            w.world.loadSceneNow("Bad");
            // Reached when the load accepts the entry, which is a failure. An exception of another
            // type is not caught here and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            // The message must give the broken rule, the field and the object, so that an author
            // can find the entry.
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find("Screen"), std::string::npos) << what;
        }
    }
}

}  // namespace

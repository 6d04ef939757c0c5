/*
 * Reads stage tables from JSON through the content library and checks the rows, the defaults and
 * the error messages. The helpers put a text in place as the StageData record and load it,
 * returning either the table or the message of the content error. The last test reads the game's
 * real table instead and holds it against the expected stage names in order.
 */
#include <gtest/gtest.h>

#include "battle/SortieDriverRegistration.hpp"
#include "battle/StageData.hpp"
#include "platform/engine/ContentError.hpp"
#include "state/StateRegistration.hpp"
#include "support/TestWorld.hpp"

namespace {

struct StageDataTest : ::testing::Test {
    testing_support::TestWorld t;
    void SetUp() override {
        game::registerState();
        game::registerSortieDriver();
    }
    // The text is added under the name it is then asked for, so the table goes through the content
    // library's own reading and not a parser called directly.
    std::shared_ptr<const game::StageData> load(const std::string& text) {
        t.content.addAsset("record", "StageData", text);
        return t.content.asset("record", "StageData").as<game::StageData>();
    }
    std::string error(const std::string& text) {
        try {
            load(text);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        // An empty text means the table was accepted. The searches in the test for bad tables then
        // find nothing and fail, so a missing error cannot pass unnoticed.
        return "";
    }
};

TEST_F(StageDataTest, RowsInStageIndexOrder) {
    auto table = load(R"({"type": "StageData", "SheetName": "Stages", "WorksheetName": "Sheet1", "dataArray": [
        {"id": 1, "name": "サニーサイド星", "difficulty": "★", "description": "a"},
        {"id": 2, "name": "プディング星", "difficulty": "★★", "description": "b"}]})");
    ASSERT_EQ(table->dataArray.size(), 2u);
    // Indexing is by position, not by id: row 1 holds the stage with id 2.
    EXPECT_EQ(table->SheetName, "Stages");
    EXPECT_EQ(table->dataArray[1].Id(), 2);
    EXPECT_EQ(table->dataArray[1].Name(), "プディング星");
    EXPECT_EQ(table->dataArray[1].Difficulty(), "★★");
    EXPECT_EQ(table->dataArray[0].Description(), "a");
}

TEST_F(StageDataTest, MissingPartsBecomeEmpty) {
    auto table = load(R"({"type": "StageData"})");
    EXPECT_TRUE(table->dataArray.empty());
    EXPECT_EQ(table->SheetName, "");
    EXPECT_EQ(table->WorksheetName, "");
}

TEST_F(StageDataTest, BadTablesNameTheField) {
    // In order: a field left out, a number given as text, an object in place of the array, and a
    // field name that is not known. Inside a row the expected path carries the row's index.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "StageData", "dataArray": [{"id": 1, "difficulty": "", "description": ""}]})",
         "dataArray[0].name"},
        {R"({"type": "StageData", "dataArray": [{"id": "one", "name": "", "difficulty": "", "description": ""}]})",
         "dataArray[0].id"},
        {R"({"type": "StageData", "dataArray": {"id": 1}})", "dataArray"},
        {R"({"type": "StageData", "Sheet": "x"})", "Sheet"},
    };
    for (const auto& [text, field] : cases) {
        const std::string message = error(text);
        EXPECT_NE(message.find("records/StageData.json"), std::string::npos) << message;
        EXPECT_NE(message.find(field), std::string::npos) << message;
    }
}

TEST_F(StageDataTest, TheGamesTableNamesTheStagesOfTheStageList) {
    engine::ContentLibrary content(POKOTAMA_SOURCE_DIR "/content");
    auto table = content.asset("record", "StageData").as<game::StageData>();
    ASSERT_NE(table, nullptr);
    const char* names[] = {"サニーサイド星", "カルボナーラ星雲", "プディング星", "オムライス星", "ちゃわんむし星", "ゴールデンエッグ星"};
    // Asserted before the loop, which indexes the table by the positions of the names.
    ASSERT_EQ(table->dataArray.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(table->dataArray[i].Name(), names[i]);
}

}  // namespace

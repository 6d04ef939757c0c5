/*
 * Pins down how the game's configuration is read, both from a file with load and from text with
 * parse. Good input is compared field by field, a missing file must give defaults, and a table of
 * bad inputs must each raise a ContentError that tells the reader where to look.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/ContentError.hpp"
#include "platform/engine/GameConfig.hpp"

namespace {

using engine::GameConfig;

// Reads the real file from the source tree, so a setting that is misspelled or of the wrong type
// there fails this test too.
TEST(GameConfig, TheGamesOwnConfigReads) {
    const GameConfig c = GameConfig::load(std::filesystem::path(POKOTAMA_SOURCE_DIR) / "content" / "config.json");
    EXPECT_FALSE(c.adGameId.empty());
    EXPECT_TRUE(c.webAddresses.count("contact"));
    EXPECT_TRUE(c.webAddresses.count("promotionVideo"));
    EXPECT_FALSE(c.fontPath.empty());
}

// A file that does not exist is no error for load, unlike malformed text for parse.
TEST(GameConfig, MissingFileGivesTheDefaults) {
    const GameConfig c = GameConfig::load("/nonexistent/config.json");
    EXPECT_TRUE(c.developmentBuild);
    EXPECT_TRUE(c.backendAddress.empty());
    EXPECT_TRUE(c.backButton.empty());
}

TEST(GameConfig, ReadsEverySetting) {
    // The values differ from the defaults checked above, developmentBuild being false instead of
    // true, so a setting that was silently ignored would show up.
    const GameConfig c = GameConfig::parse(R"({
        // comments are allowed
        "backendAddress": "http://127.0.0.1:8080", "adGameId": "g1", "developmentBuild": false,
        "fontPath": "/fonts/a.ttf", "webAddresses": {"contact": "https://example.com/c"},
        "backButton": {"InGameScene": {"button": "@Canvas/Pause"},
                       "TitleScene": {"target": "@Menu", "call": "Menu.Close"}}})", "config.json");
    EXPECT_EQ(c.backendAddress, "http://127.0.0.1:8080");
    EXPECT_EQ(c.adGameId, "g1");
    EXPECT_FALSE(c.developmentBuild);
    EXPECT_EQ(c.fontPath, "/fonts/a.ttf");
    EXPECT_EQ(c.webAddresses.at("contact"), "https://example.com/c");
    // Entries are looked up by scene name and keep their JSON form, so the inner settings are read
    // by key.
    EXPECT_EQ(c.backButton.at("InGameScene")["button"], "@Canvas/Pause");
    EXPECT_EQ(c.backButton.at("TitleScene")["call"], "Menu.Close");
}

struct BadCase {
    const char* json;
    // Searched for as plain text within the message, so it can also be a phrase such as "not valid
    // JSON" where no single field is at fault.
    const char* field;  // what the error must name
};

class BadGameConfig : public testing::TestWithParam<BadCase> {};

TEST_P(BadGameConfig, IsRefusedNamingTheField) {
    try {
        GameConfig::parse(GetParam().json, "config.json");
        // Reached only if parse accepted the input. An exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "accepted " << GetParam().json;
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("config.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().field), std::string::npos) << what;
    }
}

// The cases cover an unknown key, values of the wrong type, incomplete back button entries, a top
// level that is not an object, and text that breaks off. Nested settings must be named by their
// dotted path, as in webAddresses.contact. "Pause" is refused as a button where "@Canvas/Pause" is
// accepted above, and a call without a target is refused too.
INSTANTIATE_TEST_SUITE_P(Cases, BadGameConfig,
                         testing::Values(BadCase{"{\"backendAddres\": \"x\"}", "backendAddres"},
                                         BadCase{"{\"developmentBuild\": 1}", "developmentBuild"},
                                         BadCase{"{\"adGameId\": 5}", "adGameId"},
                                         BadCase{"{\"webAddresses\": {\"contact\": 3}}", "webAddresses.contact"},
                                         BadCase{"{\"backButton\": {\"S\": {\"button\": \"Pause\"}}}", "backButton.S"},
                                         BadCase{"{\"backButton\": {\"S\": {\"call\": \"A.B\"}}}", "backButton.S"},
                                         BadCase{"[1, 2]", "JSON object"},
                                         BadCase{"{\"adGameId\": ", "not valid JSON"}));

}  // namespace

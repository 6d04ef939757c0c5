// The screens after a sortie played in the real window with the mouse alone.
#include <gtest/gtest.h>

#include "platform/engine/SqliteKeyValueStore.hpp"
#include "window/MouseSession.hpp"
#include "window/TestFolder.hpp"

#include <SDL_image.h>

namespace {

namespace fs = std::filesystem;
using window_tests::MouseSession;

void seed(const fs::path& data, const std::vector<std::pair<std::string, std::int32_t>>& ints) {
    engine::SqliteKeyValueStore store(data / "save.sqlite");
    for (const auto& [key, value] : ints) store.setInt(key, value);
}

std::int32_t stored(const fs::path& data, const std::string& key) {
    engine::SqliteKeyValueStore store(data / "save.sqlite");
    return store.getInt(key);
}

class ScreensByMouse : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MouseSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        data = window_tests::testFolder() / "data";
        fs::create_directories(data);
    }
    fs::path data;
};

// Reference places of the shop (centre-relative layout plus the screen's centre 960, 540).
constexpr float kItem1X = 490, kItem1Y = 540;
constexpr float kConfirmX = 730, kConfirmY = 250;

TEST_F(ScreensByMouse, BuyAnItemInTheShop) {
    seed(data, {{"POSSESSION_PT", 1000}});
    {
        MouseSession game(data, "ShopScene");
        ASSERT_TRUE(game.running()) << "see " << data / "game.log";
        game.click(kItem1X, kItem1Y);
        game.click(kConfirmX, kConfirmY, 0.8);
        const auto shot = game.screenshot();
        ASSERT_TRUE(shot.surface) << "no F12 picture";
        // The result popup's pink OK button under the message.
        EXPECT_GT(shot.count(0xF27BB0, 860, 320, 1060, 380, 60), 100);
    }
    EXPECT_EQ(stored(data, "EQUIPMENT_ID_01"), 1);
    EXPECT_EQ(stored(data, "POSSESSION_PT"), 700);
}

// The options popup: the gear, the sound tab and the music's down arrow.
constexpr float kGearX = 1360, kGearY = 1010;
constexpr float kSoundTabX = 960, kSoundTabY = 820;
constexpr float kBgmDownX = 600, kBgmY = 570;
float bgmMarkX(int k) { return 960 - 210 + 150 * k; }

TEST_F(ScreensByMouse, AVolumeChangedInTheOptionsIsKeptAfterARestart) {
    seed(data, {{"AUDIOLEVEL_BGM", 5}, {"AUDIOLEVEL_SE", 5}});
    {
        MouseSession game(data, "ShopScene");
        ASSERT_TRUE(game.running()) << "see " << data / "game.log";
        game.click(kGearX, kGearY);
        game.click(kSoundTabX, kSoundTabY);
        game.click(kBgmDownX, kBgmY);
        game.click(kBgmDownX, kBgmY);
    }
    EXPECT_EQ(stored(data, "AUDIOLEVEL_BGM"), 3);
    EXPECT_EQ(stored(data, "AUDIOLEVEL_SE"), 5);
    MouseSession again(data, "ShopScene");
    ASSERT_TRUE(again.running());
    again.click(kGearX, kGearY);
    again.click(kSoundTabX, kSoundTabY);
    const auto shot = again.screenshot();
    ASSERT_TRUE(shot.surface);
    // Three lit eggs, then two empty places.
    for (int k = 0; k < 5; ++k) {
        const int yolk = shot.count(0xFFC21F, bgmMarkX(k) - 20, kBgmY - 20, bgmMarkX(k) + 20, kBgmY + 10, 45);
        if (k < 3) EXPECT_GT(yolk, 150) << "mark " << k;
        else EXPECT_LT(yolk, 20) << "mark " << k;
    }
}

TEST_F(ScreensByMouse, OpenThePictureBook) {
    seed(data, {{"DEFEAT_ENE001", 40}});
    MouseSession game(data, "PictureBookScene");
    ASSERT_TRUE(game.running()) << "see " << data / "game.log";
    const auto before = game.screenshot();
    ASSERT_TRUE(before.surface);
    game.click(300, 550);  // the first card, uncovered by its defeats
    const auto after = game.screenshot();
    ASSERT_TRUE(after.surface);
    // The detail opened over a dimmed list: the sky-blue background beside the tabs went dark,
    // the red stamp shows.
    EXPECT_GT(before.count(0xDBF2FF, 1500, 860, 1600, 940), 2000);
    EXPECT_LT(after.count(0xDBF2FF, 1500, 860, 1600, 940), 50);
    EXPECT_GT(after.count(0xE8424F, 680, 230, 900, 450, 50), 300) << "the stamp of an opened profile";
}

TEST_F(ScreensByMouse, ShareAResultAndFindThePicture) {
    MouseSession game(data, "ResultScene");
    ASSERT_TRUE(game.running()) << "see " << data / "game.log";
    game.click(960, 540, 0.5);  // skips the tally
    // The share button comes once the tally is over: on a loaded machine that may take a while.
    ASSERT_TRUE(game.showsWithin(30, [](const MouseSession::Shot& shot) {
        return shot.count(0x4490E6, 1700, 342, 1860, 356) > 300;
    })) << "no share button";
    game.click(1780, 370);
    const fs::path picture = data / "pokotama_s_result.png";
    ASSERT_TRUE(window_tests::appears(picture, 30));
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_GT(loaded->w, 0);
    SDL_FreeSurface(loaded);
    const auto shot = game.screenshot();
    ASSERT_TRUE(shot.surface);
    // The note that says where the message and picture went, with its pink OK.
    EXPECT_GT(shot.count(0xF27BB0, 860, 290, 1060, 360, 60), 100);
}

}  // namespace

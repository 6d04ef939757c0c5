#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/LoggingClipboard.hpp"
#include "platform/services/LoggingScreenCapture.hpp"
#include "platform/services/LoggingShare.hpp"
#include "platform/services/LoggingUrlOpener.hpp"
#include "platform/services/LoggingVibration.hpp"

namespace fs = std::filesystem;
using engine::Log;

namespace {

// Matches a substring of any line logged since the last clear, so callers need not know the whole
// line.
bool logHas(const std::string& text) {
    for (const auto& line : Log::lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class StandInsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
};

TEST_F(StandInsTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/contact", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/staff?id=3#top", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
    };
    services::LoggingUrlOpener opener;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Without this, the refusal logged for one address would still satisfy the check for the
        // next refused one.
        Log::clear();
        EXPECT_EQ(opener.open(c.address), c.opened);
        EXPECT_EQ(services::UrlOpener::isWebAddress(c.address), c.opened);
        EXPECT_TRUE(logHas(c.opened ? "[UrlOpener] " + std::string(c.address) : "not a web address"));
        // Only accepted addresses are collected, so the comparison after the loop also shows that
        // a refused one is not recorded.
        if (c.opened) expected.push_back(c.address);
    }
    EXPECT_EQ(opener.opened(), expected);
}

TEST_F(StandInsTest, TheClipboardKeepsTextButTheLogDoesNot) {
    services::LoggingClipboard clipboard;
    EXPECT_EQ(clipboard.text(), "");
    clipboard.setText("Ab3dE6gH");
    EXPECT_EQ(clipboard.text(), "Ab3dE6gH");
    EXPECT_TRUE(logHas("[Clipboard]"));
    EXPECT_FALSE(logHas("Ab3dE6gH")) << "the account identifier must stay out of the log";
}

TEST_F(StandInsTest, ScreenCaptureWritesNothingAndSaysSoInALaterFrame) {
    engine::World world;
    // The capture gets its way to defer work from outside; here that is the world's post, so the
    // answer waits for tick().
    services::LoggingScreenCapture capture([&world](auto fn) { world.post(std::move(fn)); });
    // The process id keeps test runs in parallel apart, so a file left by another run cannot upset
    // the exists() check.
    const fs::path file = fs::temp_directory_path() / ("pokotama-capture-" + std::to_string(::getpid())) /
                          "pokotama_s_result.png";
    std::vector<bool> answers;
    capture.capture(file, [&answers](bool saved) { answers.push_back(saved); });
    EXPECT_TRUE(answers.empty()) << "answered inside capture()";
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(capture.requests(), std::vector<fs::path>{file});
    EXPECT_TRUE(logHas(file.string()));
}

TEST_F(StandInsTest, ShareKeepsMessageLinkAndPictureInOrder) {
    services::LoggingShare share;
    share.share("ステージ1でスコア12345点を獲得！ #ぽこたまS", "\nhttps://example.com/movie", "/data/pokotama_s_result.png");
    ASSERT_EQ(share.shared().size(), 1u);
    EXPECT_EQ(share.shared()[0].text, "ステージ1でスコア12345点を獲得！ #ぽこたまS");
    EXPECT_EQ(share.shared()[0].link, "\nhttps://example.com/movie");
    EXPECT_EQ(share.shared()[0].image, fs::path("/data/pokotama_s_result.png"));
    EXPECT_TRUE(logHas("[Share] ステージ1でスコア12345点を獲得！ #ぽこたまS"));
}

TEST_F(StandInsTest, VibrationKeepsEachBuzz) {
    services::LoggingVibration vibration;
    vibration.vibrate(services::Vibration::kShortPulse);
    vibration.vibrate(services::Vibration::kStandard);
    // The literal 3 pins the length of kShortPulse, while the second entry just follows its
    // constant.
    EXPECT_EQ(vibration.buzzes(), (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(3),
                                                                         services::Vibration::kStandard}));
    EXPECT_TRUE(logHas("[Vibration] 3 ms"));
}

}  // namespace

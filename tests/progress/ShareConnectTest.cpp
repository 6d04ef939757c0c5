/*
 * Follows a share from the result scene through to the platform share call, with a screenshot
 * service whose timing the test controls. ShareConnect deletes the old picture and asks for a new
 * one; the request waits in FileCapture until finishFrame writes the file and posts the answer.
 * After one more frame the test sees either a recorded share or the failure popup.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ProgressWorld.hpp"
#include "platform/services/ScreenCapture.hpp"
#include "services/ShareConnect.hpp"
#include "state/FrontendFlags.hpp"
#include "state/SortieRecord.hpp"

using game::ShareConnect;
using progress_tests::ProgressWorld;

namespace {

namespace fs = std::filesystem;

// A capture that writes a small file of its own when the test lets the frame finish, or fails.
class FileCapture : public services::ScreenCapture {
public:
    explicit FileCapture(engine::World& world) : world_(world) {}
    // Only queues the request, so a test can look at the time between asking for a picture and
    // getting it.
    void capture(const fs::path& file, ResultCallback done) override { pending_.push_back({file, std::move(done)}); }
    // Ends the frame being drawn: every asked-for picture is written (or not) and answered.
    void finishFrame(const std::string& contents, bool works = true) {
        for (auto& [file, done] : pending_) {
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before the answer is posted.
            if (works) std::ofstream(file) << contents;
            // The callback is moved into the posted task, so it outlives the clearing of pending_
            // below.
            world_.post([done = std::move(done), works] { done(works); });
        }
        pending_.clear();
    }
    std::size_t pending() const { return pending_.size(); }

private:
    engine::World& world_;
    std::vector<std::pair<fs::path, ResultCallback>> pending_;
};

class ShareConnectTest : public ::testing::Test {
protected:
    ProgressWorld w;
    FileCapture capture{w.world};
    fs::path picture = w.dataFolder.file(ShareConnect::kScreenshotFile);

    // The folder must exist before a picture can be written, and a leftover picture would spoil
    // the checks for its absence. The capture service and the stage index are set before the scene
    // loads.
    void SetUp() override {
        fs::create_directories(w.dataFolder.root());
        fs::remove(picture);
        w.world.provide<services::ScreenCapture>(&capture);
        game::SortieRecord::current().stageIndex = 0;
        w.load("ResultScene");
    }
    ShareConnect& share() { return w.component<ShareConnect>("ResultUIManager"); }
};

TEST(ShareMessage, StageNameScoreAndTagJoinedWithoutSeparators) {
    const struct {
        const char* stage;
        std::int32_t score;
        const char* message;
    } cases[] = {{"X", 12345, "Xでスコア12345点を獲得！ #ぽこたまS"},
                 {"サニーサイド星", 0, "サニーサイド星でスコア0点を獲得！ #ぽこたまS"},
                 {"", 2147483647, "でスコア2147483647点を獲得！ #ぽこたまS"}};
    for (const auto& c : cases) EXPECT_EQ(ShareConnect::message(c.stage, c.score), c.message);
}

TEST_F(ShareConnectTest, TheNewPictureIsHandedOnOnceWrittenNeverTheOldOne) {
    std::ofstream(picture) << "old";
    // Set after the scene has loaded, so the message has to take the score when the share is made.
    game::FrontendFlags::current().resultScore = 24000;
    share()._share();
    // No frame has run yet: the deletion happens inside _share() itself.
    EXPECT_FALSE(fs::exists(picture)) << "the old picture goes first";
    w.frames(3);
    EXPECT_TRUE(w.share.shared().empty()) << "nothing shared before the new file is there";
    capture.finishFrame("first");
    w.frames(1);
    ASSERT_EQ(w.share.shared().size(), 1u);
    EXPECT_EQ(w.share.shared()[0].text, "サニーサイド星でスコア24000点を獲得！ #ぽこたまS");
    EXPECT_EQ(w.share.shared()[0].link, "\nhttps://example.com/movie");
    EXPECT_EQ(w.share.shared()[0].image, picture);
    EXPECT_TRUE(w.logged("サニーサイド星でスコア24000点を獲得！ #ぽこたまS"));

    // A second share waits for its own picture.
    share()._share();
    share()._share();  // pressed again while the picture is under way: one share
    EXPECT_EQ(capture.pending(), 1u);
    EXPECT_FALSE(fs::exists(picture));
    w.frames(2);
    EXPECT_EQ(w.share.shared().size(), 1u);
    capture.finishFrame("second");
    w.frames(1);
    ASSERT_EQ(w.share.shared().size(), 2u);
    std::ifstream in(picture);
    std::string contents;
    in >> contents;
    // Both shares use the same path, so only the contents tell the new picture from the old one.
    EXPECT_EQ(contents, "second");
}

// A failed capture still gets an answer, and that answer leads to the popup, the log line and one
// beep instead of a share.
TEST_F(ShareConnectTest, APictureThatCannotBeWrittenSharesNothingAndSaysSo) {
    share()._share();
    capture.finishFrame("", false);
    w.frames(1);
    EXPECT_TRUE(w.share.shared().empty());
    EXPECT_TRUE(w.shown("Canvas/ShareFailed"));
    EXPECT_TRUE(w.loggedContaining("シェアしませんでした"));
    EXPECT_EQ(w.count("SE_UI_Beep"), 1);
    w.click("Canvas/ShareFailed/CloseButton");
    EXPECT_FALSE(w.shown("Canvas/ShareFailed"));
}

}  // namespace

/*
 * Runs a whole registration through the title scene against a backend that stores its data in a
 * temporary SQLite file. The backend answers through the world's queue, so the test steps frames
 * until the popups show the outcome, then checks the save data and the log.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "account/AccountWorld.hpp"
#include "platform/services/backend/EmbeddedBackend.hpp"

namespace account_tests {
namespace {

// Registration against the server's own storage running in the process, as the window game does.
TEST(EmbeddedRegistrationTest, ANewPlayerIsRegisteredAndPulledBack) {
    // The process id keeps test processes running side by side off each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("pokotama-registration-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    {
        // The inner block ends the backend and the world before the file is removed.
        AccountWorld w;
        services::EmbeddedBackend backend(file, [&w](std::function<void()> fn) { w.world.post(std::move(fn)); });
        w.world.provide<services::Backend>(&backend);
        w.addId("newp0001");
        w.openTitle();
        w.typeName("たま");
        w.login().onRegistrationButton();
        ASSERT_TRUE(w.framesUntil([&] { return w.shown("Canvas/CompletedPopup") && !w.shown("Canvas/LoadingOverLay"); }));
        ASSERT_TRUE(w.framesUntil([&] { return !w.shown("Canvas/RegistrationPopup"); }));
        EXPECT_EQ(w.save().userId().get(), "newp0001");
        // A two-character name is padded to three with one ideographic space.
        EXPECT_EQ(w.save().userName().get(), "たま\u3000");
        EXPECT_TRUE(w.logged("新規セーブデータの作成に成功しました：8セット目"));
        EXPECT_TRUE(w.store.hasKey("STAGE_SCORE_ID_06_05"));  // the pull wrote the whole set
        EXPECT_FALSE(w.shown("Canvas/FailureRequestPopup"));
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace account_tests

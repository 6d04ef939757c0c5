/*
 * Plays registration and a sortie against an HTTP address where nothing answers. The fixture
 * obtains a closed loopback port, points a real HTTP backend at it and offers that to the world
 * before a scene is loaded. Each test copies the device's stored values before the request and
 * compares them after the failure popup has appeared.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "account/AccountWorld.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/services/backend/HttpBackend.hpp"

namespace account_tests {
namespace {

// A loopback port the system just handed out and nobody listens on any more.
int closedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to choose a free one in `bind`.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Reads back the port that was chosen; `a` still holds zero until then.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

struct StoppedServerTest : ::testing::Test {
    // Declared before the backend, so it is destroyed after it; the backend's callback posts into
    // this world.
    AccountWorld w;
    services::HttpBackend http{"http://127.0.0.1:" + std::to_string(closedPort()),
                               [this](std::function<void()> fn) { w.world.post(std::move(fn)); }};

    StoppedServerTest() { w.world.provide<services::Backend>(&http); }

    bool waitFor(const std::string& path) {
        return w.framesUntil([&] { return w.shown(path); });
    }
    std::map<std::string, std::string> device() {
        std::map<std::string, std::string> out;
        // Reads each key both as text and as a number, since a key alone does not tell which kind
        // of value it holds.
        for (const auto& key : w.store.keys()) out[key] = w.store.getString(key) + "|" + std::to_string(w.store.getInt(key));
        return out;
    }
};

TEST_F(StoppedServerTest, RegistrationShowsTheFailurePopupAndStoresNothing) {
    w.addId("newp0001");
    w.openTitle();
    // Taken after the title has opened, so values stored while opening do not count as changes.
    const auto before = device();
    w.typeName("たまご");
    w.login().onRegistrationButton();
    ASSERT_TRUE(waitFor("Canvas/FailureRequestPopup"));
    EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
    EXPECT_EQ(device(), before);
    EXPECT_TRUE(w.loggedContaining("ユーザー登録処理時に通信失敗"));
}

TEST_F(StoppedServerTest, TheSortieShowsTheFailurePopupAndSpendsNothing) {
    // A stored id and three of item 2 let the sortie get as far as its request with an item
    // chosen.
    w.save().userId().set("k3v9x2ab");
    w.save().itemCount(2).set(3);
    w.world.loadSceneNow("StageSelectScene");
    w.frames(2);
    w.component<engine::Button>("Canvas/Map/Place0").click();
    w.component<engine::Button>("Canvas/PlayButtonRoot/PlayButton").click();
    w.component<engine::Button>("Canvas/ItemSelectPopup/Item2").click();
    w.frames(1);
    // Taken after the item is picked but before the sortie is confirmed, so a count lowered by the
    // failed request would show.
    const auto before = device();
    w.component<engine::Button>("Canvas/ItemSelectPopup/SortieCheckButton").click();
    w.component<engine::Button>("Canvas/CheckPopup/SortieButton").click();
    ASSERT_TRUE(waitFor("Canvas/FailureRequestPopup"));
    EXPECT_EQ(device(), before);
    EXPECT_EQ(w.world.activeSceneName(), "StageSelectScene");
}

}  // namespace
}  // namespace account_tests

/*
 * Drives the title scene's login manager against a scripted backend: registration, the pull of
 * account data, presents, the block notice, transfer and the first-time bonus. A test scripts the
 * backend and the save data first, then opens the title, which starts the login if an id and a
 * name are stored. Results are read from three sides: the device's save data, the popups, and the
 * backend's request list and stored data. Frames must be stepped after an action before its result
 * is checked, because answers arrive over later frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "account/AccountWorld.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ui/Button.hpp"

namespace account_tests {
namespace {

const char* kId = "k3v9x2ab";

// Puts an id and a name on the device so the title logs in instead of asking for registration. The
// backend's display name differs from the stored one, which makes a name taken from the pull
// recognisable. Top-level entries of `extra` replace those of the basic configuration.
void registeredOn(AccountWorld& w, const nlohmann::json& backendData, nlohmann::json extra = nlohmann::json::object()) {
    w.save().userId().set(kId);
    w.save().userName().set("たまご");
    nlohmann::json config = {{"accounts", {kId}}, {"displayName", "たまごやき"}, {"userData", backendData}};
    config.update(extra);
    w.useBackend(config);
}

std::string logoState(AccountWorld& w) { return w.component<engine::Animator>("Canvas/Logo").currentState(); }

// Counts attempts, whether or not they succeeded, because it reads the request list and not the
// stored data. Registration writes the same key as "0" and is therefore not counted.
std::size_t bonusWrites(const AccountWorld& w) {
    std::size_t n = 0;
    for (const auto& r : w.backend->requests())
        if (r["op"] == "writeUserData" && r["data"].value("初回ボーナス取得判定", "") == "1") ++n;
    return n;
}

struct UserLoginManagerTest : ::testing::Test {
    AccountWorld w;

    void registered(const nlohmann::json& backendData, nlohmann::json extra = nlohmann::json::object()) {
        registeredOn(w, backendData, std::move(extra));
    }
    // A failure has to take the loading overlay away as well as show the popup.
    void expectFailurePopup() {
        EXPECT_TRUE(w.shown("Canvas/FailureRequestPopup"));
        EXPECT_TRUE(w.shown("Canvas/UIBackGround"));
        EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
    }
};

TEST_F(UserLoginManagerTest, NewPlayerRegistersWithAFreshIdWhenTheFirstIsTaken) {
    w.useBackend({{"accounts", {"abc12345"}}});
    // Ids are used in the order they are queued, so the taken one is tried first.
    w.addId("abc12345");
    w.addId("newp0001");
    w.openTitle();
    ASSERT_TRUE(w.shown("Canvas/RegistrationPopup"));

    // An empty name is refused on the device. No request goes out, and both queued ids are still
    // there for the next press.
    w.component<engine::Button>("Canvas/RegistrationPopup/RegisterButton").click();
    w.frames(2);
    EXPECT_EQ(w.text("Canvas/RegistrationPopup/Caution"), "ユーザー名が入力されていません");
    EXPECT_TRUE(w.backend->requests().empty());

    w.typeName("た");
    w.component<engine::Button>("Canvas/RegistrationPopup/RegisterButton").click();
    w.frames(40);
    EXPECT_EQ(w.save().userId().get(), "newp0001");
    EXPECT_EQ(w.save().userName().get(), "た\u3000\u3000");
    EXPECT_TRUE(w.logged("「abc12345」は既に使用されているIDだったので再生成"));
    EXPECT_TRUE(w.shown("Canvas/CompletedPopup"));
    EXPECT_EQ(w.text("Canvas/CompletedPopup/Message"), "ユーザー登録が完了しました！");
    // Two logins, the name, eight batches of at most ten keys, then the pull.
    const std::vector<std::string> expected = {"login", "login", "updateDisplayName", "writeUserData", "writeUserData",
                                               "writeUserData", "writeUserData", "writeUserData", "writeUserData",
                                               "writeUserData", "writeUserData", "login", "readUserData"};
    // The list ends with the pull: the bonus write waits until the completed popup is closed.
    EXPECT_EQ(w.operations(), expected);
    for (const auto& r : w.backend->requests()) {
        if (r["op"] == "writeUserData") {
            EXPECT_LE(r["data"].size(), 10u);
        }
    }
    // The eight batches together must create as many keys as a full data set has; a batch filled
    // over another would leave fewer.
    EXPECT_EQ(w.backend->dump()["userData"].size(), userData().size());
}

TEST_F(UserLoginManagerTest, ANameInUseKeepsTheIdForTheNextTry) {
    w.useBackend({{"namesInUse", {"ゆでたま"}}});
    w.addId("newp0001");
    w.openTitle();
    w.typeName("ゆでたま");
    w.login().onRegistrationButton();
    w.frames(10);
    EXPECT_EQ(w.text("Canvas/RegistrationPopup/Caution"), "既に使用されている名前です。");
    // The id is stored as soon as its account exists, while the name stays empty until
    // registration has gone through. That difference lets the next try reuse the account.
    EXPECT_EQ(w.save().userId().get(), "newp0001");
    EXPECT_EQ(w.save().userName().get(), "");
    EXPECT_TRUE(w.component<engine::Button>("Canvas/RegistrationPopup/RegisterButton").interactable);

    w.typeName("ゆでたまご");
    w.login().onRegistrationButton();
    w.frames(40);
    EXPECT_EQ(w.save().userName().get(), "ゆでたまご");
    // The second try logs in with the stored id without creating an account.
    const auto& second = w.backend->requests()[2];
    EXPECT_EQ(second["customId"], "newp0001");
    EXPECT_EQ(second["createAccount"], false);
}

TEST_F(UserLoginManagerTest, AFailedBatchLeavesTheNameUnsetSoTheRetryRegistersAgain) {
    // Outcomes are used up in order, one for each write: two batches succeed and the third fails.
    w.useBackend({{"outcomes", {{"writeUserData", {"ok", "ok", {{"error", {{"code", "storage_unavailable"}, {"message", "x"}}}}}}}}});
    w.addId("newp0001");
    w.openTitle();
    w.typeName("たまご");
    w.login().onRegistrationButton();
    w.frames(30);
    expectFailurePopup();
    EXPECT_TRUE(w.logged("新規セーブデータの作成に失敗しました：3セット目\nstorage_unavailable: x"));
    // The empty name marks the registration as unfinished, which is why the retry leads back to
    // the registration popup although an id is stored.
    EXPECT_EQ(w.save().userName().get(), "");

    w.component<engine::Button>("Canvas/FailureRequestPopup/RetryButton").click();
    w.frames(2);
    EXPECT_TRUE(w.shown("Canvas/RegistrationPopup"));
    EXPECT_FALSE(w.shown("Canvas/FailureRequestPopup"));
}

TEST_F(UserLoginManagerTest, ThePullOverwritesTheDeviceWithTheBackendCopy) {
    registered(userData({{"ptの所持数", "1200"}, {"装備アイテム_03", "4"}, {"着せ替え衣装_02", "1"},
                         {"ステージスコア_02_03", "777"}, {"ステージのプレイ回数_01", "9"}, {"ステージのクリア回数_03", "2"},
                         {"ステージのクリア状況", "2"}, {"ショートムービー視聴状況", "3"}, {"初回ボーナス取得判定", "1"}}));
    // These values differ from the backend's on purpose. Clear progress is even higher on the
    // device, 3 against 2, so the pull must replace it and not keep the larger one.
    w.save().possessionPoints().set(5);
    w.save().itemCount(3).set(99);
    w.save().clearProgress().set(3);
    w.openTitle();
    const game::SaveData s = w.save();
    EXPECT_EQ(s.possessionPoints().get(), 1200);
    EXPECT_EQ(s.itemCount(3).get(), 4);
    EXPECT_EQ(s.dressupOwned(2).get(), 1);
    EXPECT_EQ(s.stageScore(2, 3).get(), 777);
    EXPECT_EQ(s.playCount(1).get(), 9);
    EXPECT_EQ(s.clearCount(3).get(), 2);
    EXPECT_EQ(s.clearProgress().get(), 2);
    EXPECT_EQ(s.shortMoviePlayback().get(), 3);
    EXPECT_EQ(s.startupItemGranted().get(), 1);
    EXPECT_EQ(s.userName().get(), "たまごやき");
    EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
    EXPECT_FALSE(w.shown("Canvas/RegistrationPopup"));
}

TEST_F(UserLoginManagerTest, APullWithAMalformedValueChangesNothingAndSaysSo) {
    // Each value breaks the number format in its own way: trailing letters, nothing at all, a
    // fraction, a number beyond 32 bits, a leading space and a plus sign.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"ptの所持数", "12x"}, {"装備アイテム_02", ""}, {"ステージスコア_06_05", "1.5"},
                 {"ステージのクリア状況", "99999999999"}, {"初回ボーナス取得判定", " 1"}, {"ptの付与", "+5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        w.store.deleteAll();  // an empty device each case
        nlohmann::json overrides = {{"ptの所持数", "1200"}};
        overrides[c.key] = c.value;
        registered(userData(overrides));
        w.save().possessionPoints().set(5);
        const auto before = w.store.keys();
        // The flag is static and outlasts a scene, so it is cleared to make each case start as not
        // yet logged in.
        game::UserLoginManager::_CompleteLogin_Flag = false;
        w.openTitle();
        // Except in the first case the backend's 1200 is well formed, yet the device keeps its 5.
        // One bad value holds back the whole pull, not just its own key.
        EXPECT_EQ(w.save().possessionPoints().get(), 5);
        EXPECT_EQ(w.store.keys(), before);
        expectFailurePopup();
        // The log names the offending key in quotes, so the bad entry can be found.
        EXPECT_TRUE(w.loggedContaining(std::string("\"") + c.key + "\""));
    }
}

TEST_F(UserLoginManagerTest, APresentIsPaidOnceTheBackendHasTheNewTotal) {
    registered(userData({{"ptの所持数", "100"}, {"ptの付与", "500"}}));
    w.openTitle();
    EXPECT_EQ(w.save().possessionPoints().get(), 600);
    EXPECT_EQ(w.text("Canvas/PresentPopup/Amount"), "+500pt");
    EXPECT_TRUE(w.shown("Canvas/PresentPopup"));
    // The new total and the cleared present must both reach the backend. With the present still at
    // 500, the next login would pay it again.
    EXPECT_EQ(w.backend->dump()["userData"]["ptの付与"], "0");
    EXPECT_EQ(w.backend->dump()["userData"]["ptの所持数"], "600");
}

// Near the 32-bit limit a present fills the total up to it, on the device and at the backend
// alike, and never wraps round to a negative count.
TEST(UserLoginManagerPresent, StopsTheTotalAtTheLimit) {
    // The rows lie around the limit: 2147483000 plus 646 stays one below it, 647 meets it exactly,
    // and 648 would pass it by one and is held there. The last row adds the largest present to a
    // total that is already full.
    const struct {
        const char* held;
        const char* present;
        std::int32_t total;
    } cases[] = {
        {"2147483000", "646", 2147483646},
        {"2147483000", "647", 2147483647},
        {"2147483000", "648", 2147483647},
        {"2147483647", "2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " + " + c.present);
        // A new world for each case, so neither save data nor backend data carries over.
        AccountWorld t;
        registeredOn(t, userData({{"ptの所持数", c.held}, {"ptの付与", c.present}}));
        t.openTitle();
        EXPECT_EQ(t.save().possessionPoints().get(), c.total);
        EXPECT_EQ(t.backend->dump()["userData"]["ptの所持数"], std::to_string(c.total));
        EXPECT_EQ(t.backend->dump()["userData"]["ptの付与"], "0");
        EXPECT_TRUE(t.shown("Canvas/PresentPopup"));
    }
}

TEST_F(UserLoginManagerTest, AFailedPresentWriteKeepsTheOldTotalAndThePresentForLater) {
    registered(userData({{"ptの所持数", "100"}, {"ptの付与", "500"}}),
               {{"outcomes", {{"writeUserData", {{"error", {{"code", "network_failure"}, {"message", "t"}}}}}}}});
    w.openTitle();
    EXPECT_EQ(w.save().possessionPoints().get(), 100);
    EXPECT_FALSE(w.shown("Canvas/PresentPopup"));
    expectFailurePopup();
    // The present is still 500 at the backend and the device still has 100, so a later login can
    // pay it in full.
    EXPECT_EQ(w.backend->dump()["userData"]["ptの付与"], "500");
}

// The operator adds 300 to the present of 500 between the pull and the pay-out: the pay-out
// does not reset it, the title pulls again and pays all 800.
TEST_F(UserLoginManagerTest, APresentGivenDuringThePayOutIsPaidToo) {
    // The scripted change takes effect after the read, so the manager holds 500 while the backend
    // already has 800.
    registered(userData({{"ptの所持数", "100"}, {"ptの付与", "500"}}), {{"changesAfterRead", {{{"ptの付与", "800"}}}}});
    w.openTitle();
    EXPECT_EQ(w.save().possessionPoints().get(), 900);
    EXPECT_EQ(w.text("Canvas/PresentPopup/Amount"), "+800pt");
    EXPECT_EQ(w.backend->dump()["userData"]["ptの付与"], "0");
    EXPECT_EQ(w.backend->dump()["userData"]["ptの所持数"], "900");
    const auto& requests = w.backend->requests();
    // The first pay-out names the present it expects, 500. The backend finds 800 and answers with
    // a conflict instead of writing, so the added 300 is not lost. The second round then pays 100
    // + 800 = 900.
    const auto refused = std::find_if(requests.begin(), requests.end(), [](const nlohmann::json& r) {
        return r["op"] == "writeUserData" && r["outcome"] == "conflict";
    });
    ASSERT_NE(refused, requests.end()) << "the first pay-out counted on the present it had read";
    EXPECT_EQ((*refused)["expected"], (nlohmann::json{{"ptの付与", "500"}}));
    EXPECT_FALSE(w.shown("Canvas/FailureRequestPopup"));
}

TEST_F(UserLoginManagerTest, APresentThatNeverHoldsStillIsLeftForLater) {
    // The outcome is a single object here, not a list, and it answers each write with a conflict,
    // so no attempt can succeed.
    registered(userData({{"ptの所持数", "100"}, {"ptの付与", "500"}}),
               {{"outcomes", {{"writeUserData", {{"error", {{"code", "conflict"}, {"message", "changed"}}}}}}}});
    w.openTitle();
    w.frames(60);
    EXPECT_EQ(w.save().possessionPoints().get(), 100);
    EXPECT_FALSE(w.shown("Canvas/PresentPopup"));
    expectFailurePopup();
    const auto ops = w.operations();
    // The retries stop at the manager's own limit. Without one, a present that keeps changing
    // would hold the player at the title.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "writeUserData"), game::UserLoginManager::kMaxPresentAttempts);
    EXPECT_EQ(w.backend->dump()["userData"]["ptの付与"], "500");
}

TEST_F(UserLoginManagerTest, ABlockedAccountEndsOnTheBlockNotice) {
    registered(userData({{"アカウントの無効化", "1"}}));
    w.openTitle();
    EXPECT_TRUE(w.shown("Canvas/GameDisablePopup"));
    EXPECT_EQ(w.text("Canvas/GameDisablePopup/Name"), "～ たまごやき ～");
    EXPECT_TRUE(w.shown("Canvas/UIBackGround"));
    // The beep must be the last cue, with no further sound played over the notice.
    EXPECT_EQ(w.cues().back(), "SE_UI_Beep");
}

TEST_F(UserLoginManagerTest, TransferTakesTheAccountOverOnlyWhenTheIdHasOne) {
    w.useBackend({{"accounts", {kId}}, {"displayName", "まえのたま"}, {"userData", userData({{"ptの所持数", "3000"}})}});
    w.openTitle();
    w.login().onRecoveryStart();
    ASSERT_TRUE(w.shown("Canvas/RecoveryPopup"));
    auto& field = w.component<engine::InputField>("Canvas/RecoveryPopup/IdField");
    // Taken before the refused ids, so the loop can show that none of them adds a key to the
    // device.
    const auto before = w.store.keys();

    // The request counts are running totals. The first three entries fail the check on the device
    // and send nothing; the last has the right form and costs one login. A row added after it must
    // count on from 1.
    const struct {
        const char* typed;
        const char* caution;
        std::size_t requests;
    } refused[] = {{"", "IDが入力されていません", 0}, {"k3v9", "IDは英小文字と数字の8文字です", 0},
                   {"K3V9X2AB", "IDは英小文字と数字の8文字です", 0}, {"zzzzzzzz", "通信に失敗したか、IDが正しくありません。", 1}};
    for (const auto& r : refused) {
        field.setText(r.typed);
        w.login().onRecoveryDecision();
        w.frames(5);
        EXPECT_EQ(w.text("Canvas/RecoveryPopup/Caution"), r.caution) << r.typed;
        EXPECT_EQ(w.backend->requests().size(), r.requests) << r.typed;
        EXPECT_EQ(w.store.keys(), before);
        // A refused id must not leave the transfer marked as under way.
        EXPECT_FALSE(w.login()._Recovery_Flag);
    }

    field.setText(kId);
    w.login().onRecoveryDecision();
    w.frames(10);
    EXPECT_EQ(w.save().userId().get(), kId);
    EXPECT_EQ(w.save().userName().get(), "まえのたま");
    EXPECT_EQ(w.save().possessionPoints().get(), 3000);
    EXPECT_EQ(w.text("Canvas/CompletedPopup/Message"), "データ引継ぎが完了しました！");
    EXPECT_FALSE(w.shown("Canvas/RecoveryPopup"));
}

// The first-time bonus comes once the player may go on at the title: right after the pull, or
// after the popup the pull left up; never twice, never to a blocked account.
TEST(UserLoginManagerBonus, ComesOnceWhenThePlayerMayGoOn) {
    // Each row has to set the bonus key, because it is read below through a const `operator[]`,
    // which must not be given a missing key.
    const struct {
        const char* what;
        nlohmann::json backendData;
        bool bonusAtOnce;  // on the title as soon as the pull is in
        bool bonus;        // granted in the end, after the popup left by the pull is closed
    } cases[] = {
        {"not granted yet", {{"初回ボーナス取得判定", "0"}}, true, true},
        {"granted on another device", {{"初回ボーナス取得判定", "1"}}, false, false},
        {"a present first", {{"初回ボーナス取得判定", "0"}, {"ptの付与", "500"}}, false, true},
        {"blocked", {{"初回ボーナス取得判定", "0"}, {"アカウントの無効化", "1"}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AccountWorld t;
        nlohmann::json data = userData(c.backendData);
        // Starting from five of item 2 shows that the bonus adds to the stock: 5 + 2 = 7, where
        // overwriting would give 2.
        data["装備アイテム_02"] = "5";
        registeredOn(t, data);
        t.openTitle();
        EXPECT_EQ(t.shown("Canvas/TutorialEndPopup"), c.bonusAtOnce);
        EXPECT_EQ(bonusWrites(t), c.bonusAtOnce ? 1u : 0u);
        // Closing the popup is what lets the waiting bonus through after a present. For the
        // granted and the blocked account the same call must not bring one.
        if (!c.bonusAtOnce) {
            t.login().onClosePopup();
            t.frames(5);
        }
        // The device's flag is 1 whether the bonus came now or on another device; it stays 0 for
        // the blocked account.
        const bool granted = c.bonus || c.backendData["初回ボーナス取得判定"] == "1";
        EXPECT_EQ(t.shown("Canvas/TutorialEndPopup"), c.bonus);
        EXPECT_EQ(bonusWrites(t), c.bonus ? 1u : 0u);
        EXPECT_EQ(t.save().startupItemGranted().get(), granted ? 1 : 0);
        EXPECT_EQ(t.save().itemCount(2).get(), c.bonus ? 7 : 5);
        // The logo comes in at this point just for the account that already had its bonus. A
        // blocked account does not get it, and a fresh bonus holds it back until its popup is
        // closed.
        EXPECT_EQ(logoState(t) == "LogoIn", granted && !c.bonus) << "with the bonus, the logo waits for its popup";
        if (c.bonus) {
            EXPECT_EQ(t.backend->dump()["userData"]["装備アイテム_06"], "2");
            t.component<engine::Button>("Canvas/TutorialEndPopup/OkButton").click();
            t.frames(2);
            EXPECT_FALSE(t.shown("Canvas/TutorialEndPopup"));
            EXPECT_FALSE(t.shown("Canvas/UIBackGround"));
            EXPECT_EQ(logoState(t), "LogoIn");
        }
        // Closing once more must not start another write now that the matter is settled.
        t.login().onClosePopup();
        t.frames(5);
        EXPECT_EQ(bonusWrites(t), c.bonus ? 1u : 0u) << "never a second time";
    }
}

TEST_F(UserLoginManagerTest, ANewPlayerGetsTheBonusAfterClosingTheRegistrationNotice) {
    w.useBackend(nlohmann::json::object());
    w.addId("newp0001");
    w.openTitle();
    w.typeName("たまご");
    w.login().onRegistrationButton();
    w.frames(40);
    ASSERT_TRUE(w.shown("Canvas/CompletedPopup"));
    EXPECT_FALSE(w.shown("Canvas/TutorialEndPopup")) << "one popup at a time";
    // The registration batches wrote the bonus key as "0", so the bonus is still open at this
    // point.
    EXPECT_EQ(bonusWrites(w), 0u);

    w.component<engine::Button>("Canvas/CompletedPopup/OkButton").click();
    w.frames(5);
    EXPECT_TRUE(w.shown("Canvas/TutorialEndPopup"));
    // A new account starts with zero of each item, so the bonus of two is the whole count.
    for (int item = 1; item <= 6; ++item) EXPECT_EQ(w.save().itemCount(item).get(), 2) << item;
    EXPECT_EQ(w.backend->dump()["userData"]["初回ボーナス取得判定"], "1");
    EXPECT_EQ(w.backend->dump()["userData"]["装備アイテム_01"], "2");
}

// The bonus write failed on the first visit: coming back to the title in the same run tries it
// again without logging in again, and once granted it is never written a second time.
TEST_F(UserLoginManagerTest, AFailedBonusIsTriedAgainOnTheNextVisitToTheTitle) {
    // Wrapped in an array, the error is a script of one entry: the first write fails and later
    // ones go through. As a bare object it would answer each write.
    const nlohmann::json failOnce = nlohmann::json::array({{{"error", {{"code", "network_failure"}, {"message", "t"}}}}});
    registered(userData(), {{"outcomes", {{"writeUserData", failOnce}}}});
    w.openTitle();
    // The failed attempt counts as one write, while the flag and the items on the device stay
    // untouched until the backend has accepted it.
    EXPECT_EQ(bonusWrites(w), 1u);
    EXPECT_EQ(w.save().startupItemGranted().get(), 0);
    EXPECT_EQ(w.save().itemCount(1).get(), 0);
    EXPECT_FALSE(w.shown("Canvas/TutorialEndPopup"));
    const auto ops = w.operations();
    // Logins are counted here and compared after the next visit, which may add a write but no
    // login.
    const auto logins = std::count(ops.begin(), ops.end(), "login");

    w.openTitle();
    EXPECT_EQ(bonusWrites(w), 2u);
    EXPECT_EQ(w.save().startupItemGranted().get(), 1);
    for (int item = 1; item <= 6; ++item) EXPECT_EQ(w.save().itemCount(item).get(), 2) << item;
    EXPECT_TRUE(w.shown("Canvas/TutorialEndPopup"));
    EXPECT_EQ(w.backend->dump()["userData"]["初回ボーナス取得判定"], "1");
    const auto opsAfter = w.operations();
    EXPECT_EQ(std::count(opsAfter.begin(), opsAfter.end(), "login"), logins) << "no second login in the run";

    // The third visit finds the bonus granted: no write, no popup, and the logo comes in straight
    // away.
    w.openTitle();
    EXPECT_EQ(bonusWrites(w), 2u) << "granted: never again";
    EXPECT_EQ(w.save().itemCount(1).get(), 2);
    EXPECT_FALSE(w.shown("Canvas/TutorialEndPopup"));
    EXPECT_EQ(logoState(w), "LogoIn");
}

TEST_F(UserLoginManagerTest, TheTitleLogsInOncePerRun) {
    registered(userData());
    w.openTitle();
    // Taken after the first visit, which includes the login, the pull and the bonus write. The
    // second visit must add nothing to it.
    const auto calls = w.backend->requests().size();
    w.openTitle();
    EXPECT_EQ(w.backend->requests().size(), calls);
}

}  // namespace
}  // namespace account_tests

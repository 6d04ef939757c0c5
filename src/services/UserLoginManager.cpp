/*
 * Brings a player from the title screen into an account. A saved id and name lead to a login;
 * without both, the player registers a new name or enters the id of an existing account. These
 * routes meet in pull, which reads the backend's data, and takePull, which copies it to the save,
 * shows a block and starts the payment of a waiting present. goOn comes last and plays the logo or
 * triggers the first-time bonus. Each backend step starts the next from its success callback, so
 * the order of the calls is the order of the replies.
 */
#include "services/UserLoginManager.hpp"

#include <stdexcept>

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/TutorialEnd.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/SecretSource.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/services/backend/Backend.hpp"
#include "services/DisplayName.hpp"
#include "state/UserDataKeys.hpp"
#include "services/UserDataPull.hpp"
#include "state/SaveData.hpp"
#include "state/SaveInt.hpp"

namespace game {

std::string UserLoginManager::StringUtils::GeneratePassword(int length, services::SecretSource& source) {
    const std::string chars = PASSWORD_CHARS;
    // The largest multiple of the alphabet below 256: bytes above it would favour the first letters.
    const unsigned limit = 256 - 256 % chars.size();
    std::string id;
    // Each round asks only for the characters still missing, and rejected bytes cause another
    // round, so the result has exactly the requested length. With an alphabet of 36 characters,
    // for example, limit is 252: bytes 252 to 255 are dropped and 0 to 251 hit each character 7
    // times.
    while (static_cast<int>(id.size()) < length)
        for (std::uint8_t b : source.bytes(static_cast<std::size_t>(length) - id.size()))
            if (b < limit) id += chars[b % chars.size()];
    return id;
}

bool UserLoginManager::StringUtils::IsPassword(const std::string& text, int length) {
    return static_cast<int>(text.size()) == length &&
           text.find_first_not_of(PASSWORD_CHARS) == std::string::npos;
}

// Callbacks capture this handle instead of a bare pointer and resolve it when the reply comes, so
// a reply after the object is gone does nothing.
engine::ComponentHandle<UserLoginManager> UserLoginManager::self() {
    return engine::ComponentHandle<UserLoginManager>(gameObject().handle(), this);
}

services::Backend* UserLoginManager::backend() { return world().service<services::Backend>(); }

void UserLoginManager::show(engine::Handle& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

void UserLoginManager::say(engine::ComponentHandle<engine::Text>& text, const std::string& line) {
    if (engine::Text* t = text.get()) t->setText(line);
}

// Index 0 is the registration button and 1 the recovery decision. Each is switched off when
// pressed, so that a second press cannot start another request meanwhile; a missing button is
// ignored.
void UserLoginManager::setButton(std::size_t index, bool on) {
    if (index < _DisableButton.size())
        if (engine::Button* b = _DisableButton[index].get()) b->interactable = on;
}

void UserLoginManager::playLogo() {
    if (engine::Animator* a = _LogoAnimator.get()) a->play(TutorialEnd::kLogoState);
}

void UserLoginManager::beep() {
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUIBeep();
}

void UserLoginManager::start() {
    if (AudioBgmManager* bgm = musicManager(_AudioBgmManager)) bgm->PlayOutTitleBgm();
    if (_Flag_DeleteUserName) SaveData::of(world()).store().deleteAll();
    if (_Flag_Login) return;
    // Logged in earlier in this run: a first-time bonus that failed then is tried again here.
    if (_CompleteLogin_Flag) return goOn();
    _CompleteLogin_Flag = true;
    UserLogin();
}

void UserLoginManager::UserLogin() {
    show(_LoadingOverLay, true);
    show(_FailureRequestPopup, false);
    show(_UIBackGround, false);
    say(_CautionText_UserRegistration, "");
    say(_CautionText_Recovery, "");
    say(_PresentText, "");
    say(_ProcessingText, "");
    const SaveData save = SaveData::of(world());
    if (save.userId().get().empty() || save.userName().get().empty()) {
        show(_LoadingOverLay, false);
        show(_UserRegistrationPopup, true);
        show(_UIBackGround, true);
        return;
    }
    if (!backend()) return fail("ログインに失敗しました\n", "no backend", EntryPopups::Close);
    loginAndPull(save.userId().get(), &UserLoginManager::loginRefused);
}

// Callers must have checked backend() for null. The refusal handler is passed in because a failed
// start closes the entry popups, while a failed transfer keeps its form open for another try.
void UserLoginManager::loginAndPull(const std::string& id, void (UserLoginManager::*refused)(const services::BackendError&)) {
    auto me = self();
    backend()->loginWithCustomId(
        {id, false, false},
        [me, id](const services::LoginResult&) {
            if (auto* m = me.get()) m->pull(id);
        },
        [me, refused](const services::BackendError& e) {
            if (auto* m = me.get()) (m->*refused)(e);
        });
}

void UserLoginManager::loginRefused(const services::BackendError& e) {
    setButton(0, true);
    setButton(1, true);
    fail("ログインに失敗しました\n", e.report(), EntryPopups::Close);
}

// Common end for failures: the overlay is taken down and the failure popup put up. Close also
// hides the registration and recovery forms, while Keep leaves them as they are.
void UserLoginManager::fail(const std::string& logLine, const std::string& report, EntryPopups entry) {
    beep();
    show(_LoadingOverLay, false);
    if (entry == EntryPopups::Close) {
        show(_UserRegistrationPopup, false);
        show(_RecoveryPopup, false);
    }
    show(_FailureRequestPopup, true);
    show(_UIBackGround, true);
    engine::Log::error(logLine + report);
}

void UserLoginManager::onRegistrationButton() {
    setButton(0, false);
    const std::string typed = _UserNameInputField ? _UserNameInputField->text() : "";
    if (const auto problem = DisplayName::problem(typed)) {
        show(_LoadingOverLay, false);
        say(_CautionText_UserRegistration, *problem);
        setButton(0, true);
        return;
    }
    say(_CautionText_UserRegistration, "");
    _NewUserName = DisplayName::padded(typed);
    registerAttempt(1);
}

void UserLoginManager::registerAttempt(int attempt) {
    show(_LoadingOverLay, true);
    services::Backend* b = backend();
    if (!b) return fail("ユーザー登録処理時に通信失敗\n", "no backend", EntryPopups::Close);
    const SaveData save = SaveData::of(world());
    // An id is already saved when an earlier try got past the login but failed on the name or the
    // data. That account is then used again and no new one is asked for.
    const bool generated = save.userId().get().empty();
    std::string id;
    if (!generated) {
        _CompleteNewlyCreated_Flag = true;
        id = save.userId().get();
    } else if (_DebugID_Flag) {
        // The debug id is used once; if it turns out to be taken, the next attempt draws a random
        // one.
        _DebugID_Flag = false;
        id = _DebugID;
    } else {
        auto* secrets = world().service<services::SecretSource>();
        try {
            if (!secrets) throw std::runtime_error("no secret source");
            id = StringUtils::GeneratePassword(kIdLength, *secrets);
        } catch (const std::runtime_error& e) {
            setButton(0, true);
            return fail("ユーザー登録処理時に通信失敗\n", e.what(), EntryPopups::Close);
        }
    }
    _RandomID = generated ? id : "";
    auto me = self();
    b->loginWithCustomId(
        {id, generated, false},
        [me, id, generated, attempt](const services::LoginResult& result) {
            auto* m = me.get();
            if (!m) return;
            // A login that was to create an account but met an existing one has hit an id already
            // in use, so the id is dropped before it can be saved. Attempts count from 1, so
            // kMaxIdAttempts is the total number of tries.
            if (generated && !result.newlyCreated) {
                engine::Log::info("「" + id + "」は既に使用されているIDだったので再生成");
                m->_RandomID.clear();
                if (attempt < kMaxIdAttempts) return m->registerAttempt(attempt + 1);
                m->setButton(0, true);
                return m->fail("ユーザー登録処理時に通信失敗\n", "no free id after " + std::to_string(attempt) + " tries",
                               EntryPopups::Close);
            }
            // Saved before the name is claimed, so that a refused name does not orphan the new
            // account: the next press finds this id and logs in to it instead of creating another.
            SaveData::of(m->world()).userId().set(id);
            m->backend()->updateDisplayName(
                m->_NewUserName,
                [me] {
                    if (auto* m2 = me.get()) m2->createUserData(0);
                },
                [me](const services::BackendError& e) {
                    auto* m2 = me.get();
                    if (!m2) return;
                    m2->setButton(0, true);
                    // A taken name is for the player to correct, so the form stays open with a
                    // caution; other errors close it and show the failure popup.
                    if (e.code() != services::BackendErrorCode::NameInUse)
                        return m2->fail("ユーザー登録処理時に通信失敗\n", e.report(), EntryPopups::Close);
                    m2->beep();
                    m2->show(m2->_LoadingOverLay, false);
                    m2->say(m2->_CautionText_UserRegistration, "既に使用されている名前です。");
                });
        },
        [me](const services::BackendError& e) {
            auto* m = me.get();
            if (!m) return;
            m->setButton(0, true);
            m->fail("ユーザー登録処理時に通信失敗\n", e.report(), EntryPopups::Close);
        });
}

// Writes the batches one after another, each success starting the next; an index equal to the
// number of batches means all are stored. With three batches the calls run 0, 1, 2 and then 3,
// which finishes the registration.
void UserLoginManager::createUserData(std::size_t batch) {
    const auto batches = UserDataKeys::registrationBatches(_NewUserName);
    if (batch == batches.size()) {
        // The name is kept only now, so an account whose data is incomplete goes back through
        // registration (with its id) instead of being pulled.
        const SaveData save = SaveData::of(world());
        save.userName().set(_NewUserName);
        if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUIEnable();
        say(_ProcessingText, "ユーザー登録が完了しました！");
        show(_LoadingOverLay, false);
        show(_UserProcessingCompletedPopup, true);
        show(_UIBackGround, true);
        // The completion popup is already showing, so a goOn at the end of this pull does not
        // trigger the bonus while it is open; onClosePopup calls goOn again.
        return pull(save.userId().get());
    }
    const std::string number = std::to_string(batch + 1);
    auto me = self();
    backend()->writeUserData(
        batches[batch],
        [me, batch, number] {
            auto* m = me.get();
            if (!m) return;
            engine::Log::info("新規セーブデータの作成に成功しました：" + number + "セット目");
            m->createUserData(batch + 1);
        },
        [me, number](const services::BackendError& e) {
            auto* m = me.get();
            if (!m) return;
            // The id is already saved, so another press continues with the same account and writes
            // the batches again from the first.
            m->setButton(0, true);
            m->fail("新規セーブデータの作成に失敗しました：" + number + "セット目\n", e.report(), EntryPopups::Keep);
        });
}

void UserLoginManager::onRecoveryStart() {
    show(_UserRegistrationPopup, false);
    show(_RecoveryPopup, true);
    say(_CautionText_Recovery, "");
}

void UserLoginManager::onRecoveryReturn() {
    show(_RecoveryPopup, false);
    show(_UserRegistrationPopup, true);
    say(_CautionText_UserRegistration, "");
}

void UserLoginManager::onRecoveryDecision() {
    setButton(1, false);
    const std::string id = _RecoveryIDInputField ? _RecoveryIDInputField->text() : "";
    // An empty entry is singled out only to give it its own message. Checking the form here spares
    // a request for an id that registration could not have generated.
    if (id.empty() || !StringUtils::IsPassword(id, kIdLength)) {
        say(_CautionText_Recovery, id.empty() ? "IDが入力されていません"
                                              : "IDは英小文字と数字の" + std::to_string(kIdLength) + "文字です");
        setButton(1, true);
        return;
    }
    if (!backend()) return fail("ログインに失敗しました\n", "no backend", EntryPopups::Close);
    show(_LoadingOverLay, true);
    // Tells finishPull that this pull is a transfer, since both kinds of login share the same path
    // from here.
    _Recovery_Flag = true;
    loginAndPull(id, &UserLoginManager::transferRefused);
}

// The form stays open so the id can be corrected. The flag is cleared, or a later ordinary pull
// would be announced as a finished transfer.
void UserLoginManager::transferRefused(const services::BackendError& e) {
    _Recovery_Flag = false;
    say(_CautionText_Recovery, "通信に失敗したか、IDが正しくありません。");
    show(_LoadingOverLay, false);
    setButton(0, true);
    setButton(1, true);
    engine::Log::error("ログインに失敗しました\n" + e.report());
}

// Logs in again, this time with the last option set, and takes the display name from the result
// before reading the data. The values are checked as a whole before takePull, so a bad set leaves
// the save as it was.
void UserLoginManager::pull(std::string id) {
    auto me = self();
    backend()->loginWithCustomId(
        {id, false, true},
        [me, id](const services::LoginResult& profile) {
            auto* m = me.get();
            if (!m) return;
            const std::string name = profile.displayName.value_or("");
            m->backend()->readUserData(
                [me, id, name](const services::UserData& data) {
                    auto* m2 = me.get();
                    if (!m2) return;
                    const UserDataPull pulled(data);
                    if (!pulled.ok())
                        return m2->fail("ユーザーデータの取得に失敗しました\n", pulled.problem(), EntryPopups::Close);
                    m2->takePull(id, name, pulled);
                },
                [me](const services::BackendError& e) {
                    if (auto* m2 = me.get()) m2->fail("ユーザーデータの取得に失敗しました\n", e.report(), EntryPopups::Close);
                });
        },
        [me](const services::BackendError& e) {
            if (auto* m = me.get()) m->fail("ログインに失敗しました\n", e.report(), EntryPopups::Close);
        });
}

void UserLoginManager::takePull(const std::string& id, const std::string& name, const UserDataPull& data) {
    const SaveData save = SaveData::of(world());
    // For a transfer this is the moment the device changes accounts; until the pull has succeeded,
    // the old id stays saved.
    save.userId().set(id);
    if (!name.empty()) save.userName().set(name);
    data.apply(save);
    blocked_ = data.blocked();
    if (blocked_) {
        beep();
        say(_GameDisableText, "～ " + save.userName().get() + " ～");
        show(_GameDisablePopup, true);
        show(_UIBackGround, true);
    }
    // finishPull takes the loading overlay down, so it must run before payPresent, which puts it
    // up again for its own request. The pulled values were applied above, so the present is added
    // to the backend's balance and not to an older one.
    finishPull(data.present() != 0);
    if (data.present() != 0) payPresent(data.present());
}

void UserLoginManager::finishPull(bool presentComing) {
    show(_UserRegistrationPopup, false);
    show(_RecoveryPopup, false);
    setButton(0, true);
    setButton(1, true);
    // A transfer stops here with its popup open; closing that popup leads to goOn.
    if (_Recovery_Flag) {
        _Recovery_Flag = false;
        show(_LoadingOverLay, false);
        say(_ProcessingText, "データ引継ぎが完了しました！");
        show(_UserProcessingCompletedPopup, true);
        show(_UIBackGround, true);
        return;
    }
    show(_LoadingOverLay, false);
    // A coming present's popup goes before the bonus, which then follows its close.
    if (!presentComing || SaveData::of(world()).startupItemGranted().get() == 1) goOn();
}

// Called from several places and decides from the current state: a bonus already granted plays the
// logo, a blocked account or an open completion popup holds the bonus back, and otherwise the
// calls in _StartupBonus run.
void UserLoginManager::goOn() {
    if (SaveData::of(world()).startupItemGranted().get() == 1) return playLogo();
    const engine::GameObject* completed = _UserProcessingCompletedPopup.get();
    if (blocked_ || (completed && completed->activeSelf())) return;
    for (const engine::Call& call : _StartupBonus) call.invoke(world());
}

// With 500 points held and a present of 300, the write sends "800" and resets the present to "0"
// only while the backend still holds "300"; if it holds "400" by then, the write is refused as a
// conflict.
void UserLoginManager::payPresent(std::int32_t amount) {
    _PresentPt = amount;
    // The backend learns the total first, so it is summed here the way the device would add it.
    const std::int32_t total = SaveInt::clampedSum(SaveData::of(world()).possessionPoints().get(), amount);
    auto me = self();
    show(_LoadingOverLay, true);
    // Only while the present is still the one pulled: a present the operator adds meanwhile must
    // not be wiped by this "0".
    backend()->writeUserDataIf(
        {{UserDataKeys::presentPt, std::to_string(amount)}},
        {{UserDataKeys::presentPt, "0"}, {UserDataKeys::possessionPt, std::to_string(total)}},
        [me, amount, total] {
            auto* m = me.get();
            if (!m) return;
            // The device gets the total only after the backend accepted it, as the very figure
            // that was sent.
            SaveData::of(m->world()).possessionPoints().set(total);
            if (AudioSeManager* se = soundManager(m->_AudioSeManager)) se->PlaySeUIEnable();
            m->say(m->_PresentText, "+" + std::to_string(amount) + "pt");
            m->show(m->_PresentPopup, true);
            m->show(m->_UIBackGround, true);
            m->show(m->_LoadingOverLay, false);
        },
        [me](const services::BackendError& e) {
            auto* m = me.get();
            if (!m) return;
            // More came since the pull: pull again, which pays the whole present.
            if (e.code() == services::BackendErrorCode::Conflict && ++m->presentConflicts_ < kMaxPresentAttempts)
                return m->pull(SaveData::of(m->world()).userId().get());
            // Reached on other errors and once the conflicts number kMaxPresentAttempts; the
            // counter is a member, so it runs on through the repeated pulls.
            m->fail("プレゼントの受け取りに失敗しました\n", e.report(), EntryPopups::Keep);
        });
}

void UserLoginManager::onClosePopup() {
    show(_PresentPopup, false);
    // Must be hidden before goOn, which holds the bonus back while this popup is active.
    show(_UserProcessingCompletedPopup, false);
    show(_UIBackGround, false);
    goOn();
}

void UserLoginManager::onBrowseButton() {
    if (auto* opener = world().service<services::UrlOpener>()) opener->open(_ContactAddress);
}

void UserLoginManager::registerType() {
    using M = UserLoginManager;
    // The strings are the names the registry knows these fields and handlers by, so renaming a
    // member in C++ does not change them; a new handler has to be added here to be known by name.
    engine::ComponentRegistry::instance()
        .add<M>("UserLoginManager")
        .field("_UserNameInputField", &M::_UserNameInputField)
        .field("_RecoveryIDInputField", &M::_RecoveryIDInputField)
        .field("_CautionText_UserRegistration", &M::_CautionText_UserRegistration)
        .field("_CautionText_Recovery", &M::_CautionText_Recovery)
        .field("_PresentText", &M::_PresentText)
        .field("_ProcessingText", &M::_ProcessingText)
        .field("_GameDisableText", &M::_GameDisableText)
        .field("_UserRegistrationPopup", &M::_UserRegistrationPopup)
        .field("_RecoveryPopup", &M::_RecoveryPopup)
        .field("_PresentPopup", &M::_PresentPopup)
        .field("_GameDisablePopup", &M::_GameDisablePopup)
        .field("_UserProcessingCompletedPopup", &M::_UserProcessingCompletedPopup)
        .field("_FailureRequestPopup", &M::_FailureRequestPopup)
        .field("_LoadingOverLay", &M::_LoadingOverLay)
        .field("_UIBackGround", &M::_UIBackGround)
        .field("_LogoAnimator", &M::_LogoAnimator)
        .field("_DisableButton", &M::_DisableButton)
        .field("_ContactAddress", &M::_ContactAddress)
        .field("_StartupBonus", &M::_StartupBonus)
        .field("_Flag_Login", &M::_Flag_Login)
        .field("_Flag_DeleteUserName", &M::_Flag_DeleteUserName)
        .field("_DebugID_Flag", &M::_DebugID_Flag)
        .field("_DebugID", &M::_DebugID)
        .op("UserLogin", &M::UserLogin)
        .op("onRegistrationButton", &M::onRegistrationButton)
        .op("onRecoveryStart", &M::onRecoveryStart)
        .op("onRecoveryReturn", &M::onRecoveryReturn)
        .op("onRecoveryDecision", &M::onRecoveryDecision)
        .op("onClosePopup", &M::onClosePopup)
        .op("onBrowseButton", &M::onBrowseButton);
}

}  // namespace game

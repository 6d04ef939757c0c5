#pragma once
#include <string>
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "state/FrontendFlags.hpp"

namespace engine {
class Animator;
class Button;
class InputField;
class Text;
}  // namespace engine

namespace services {
class Backend;
class BackendError;
class SecretSource;
}  // namespace services

namespace game {

class AudioBgmManager;
class AudioSeManager;
class UserDataPull;

// The title's account component: registers a new player (name, generated id, the whole user-data
// set), logs a returning player in and pulls the backend's copy of the progress over the device
// keys, takes an account over by its id on a new device, pays the operator's points present and
// shows the block. The device keys change only after the backend has answered yes, so a failed
// call leaves them as they were; every failure shows the failure popup, whose retry runs
// UserLogin again.
class UserLoginManager : public engine::Component {
public:
    // The account id: characters drawn uniformly from PASSWORD_CHARS with bytes from the
    // operating system's secret source.
    class StringUtils {
    public:
        static constexpr const char* PASSWORD_CHARS = "0123456789abcdefghijklmnopqrstuvwxyz";
        static std::string GeneratePassword(int length, services::SecretSource& source);
        // Whether text could be such an id: exactly `length` characters of PASSWORD_CHARS.
        static bool IsPassword(const std::string& text, int length);
    };
    static constexpr int kIdLength = 8;
    // A backend that says every new id is taken would otherwise keep the player waiting forever.
    static constexpr int kMaxIdAttempts = 10;
    // A present that keeps changing under the pay-out is left for the next title start.
    static constexpr int kMaxPresentAttempts = 5;

    engine::ComponentHandle<engine::InputField> _UserNameInputField;
    engine::ComponentHandle<engine::InputField> _RecoveryIDInputField;
    engine::ComponentHandle<engine::Text> _CautionText_UserRegistration;
    engine::ComponentHandle<engine::Text> _CautionText_Recovery;
    engine::ComponentHandle<engine::Text> _PresentText;
    engine::ComponentHandle<engine::Text> _ProcessingText;
    engine::ComponentHandle<engine::Text> _GameDisableText;
    engine::Handle _UserRegistrationPopup;
    engine::Handle _RecoveryPopup;
    engine::Handle _PresentPopup;
    engine::Handle _GameDisablePopup;
    engine::Handle _UserProcessingCompletedPopup;
    engine::Handle _FailureRequestPopup;
    engine::Handle _LoadingOverLay;
    engine::Handle _UIBackGround;
    engine::ComponentHandle<engine::Animator> _LogoAnimator;
    // [0] the registration button, [1] the transfer button: off while their request is out.
    std::vector<engine::ComponentHandle<engine::Button>> _DisableButton;
    std::string _ContactAddress;
    // Run when the player may go on but has not had the first-time bonus yet (the title binds
    // the bonus popup here); with the bonus granted the logo plays instead.
    std::vector<engine::Call> _StartupBonus;
    bool _Flag_Login = false;
    bool _Flag_DeleteUserName = false;
    bool _DebugID_Flag = false;
    std::string _DebugID;

    std::string _RandomID;
    std::string _NewUserName;
    std::int32_t _PresentPt = 0;
    bool _Recovery_Flag = false;
    bool _CompleteNewlyCreated_Flag = false;
    static inline bool& _CompleteLogin_Flag = FrontendFlags::current().loginCompleted;

    void start() override;

    void UserLogin();
    void onRegistrationButton();
    void onRecoveryStart();
    void onRecoveryReturn();
    void onRecoveryDecision();
    void onClosePopup();
    void onBrowseButton();

    static void registerType();

private:
    enum class EntryPopups { Keep, Close };

    services::Backend* backend();
    engine::ComponentHandle<UserLoginManager> self();
    // Logs in with an account's id and pulls it; a refused login goes to `refused`.
    void loginAndPull(const std::string& id, void (UserLoginManager::*refused)(const services::BackendError&));
    void loginRefused(const services::BackendError& e);
    void transferRefused(const services::BackendError& e);
    void registerAttempt(int attempt);
    void createUserData(std::size_t batch);
    // Logs in with the id asking for the profile, reads the user data, and only then writes
    // the id, the name and the progress to the device together.
    void pull(std::string id);
    void takePull(const std::string& id, const std::string& name, const UserDataPull& data);
    void payPresent(std::int32_t amount);
    void fail(const std::string& logLine, const std::string& report, EntryPopups entry);
    void finishPull(bool presentComing);
    // The title is the player's now: the logo, or the first-time bonus, whose popup ends in the
    // logo. The bonus waits while a popup of the account still asks for a tap, and never comes to
    // a blocked account.
    void goOn();

    void show(engine::Handle& object, bool shown);
    void say(engine::ComponentHandle<engine::Text>& text, const std::string& line);
    void setButton(std::size_t index, bool on);
    void playLogo();
    void beep();

    bool blocked_ = false;
    int presentConflicts_ = 0;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
};

}  // namespace game

#pragma once
#include "platform/engine/Component.hpp"
#include "state/FrontendFlags.hpp"

namespace game {

// The title's account component. For now it holds the flag that the title's login has already
// run once in this process, so that coming back to the title does not log in again.
class UserLoginManager : public engine::Component {
public:
    static inline bool& _CompleteLogin_Flag = FrontendFlags::current().loginCompleted;
};

}  // namespace game

#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class CuePlayer;
class Text;
}  // namespace engine

namespace game {

// The warning band that announces a boss: a blinking "WARNING!" on the top line and the boss's
// name typed letter by letter on the bottom line. The boss's entry animation calls the three
// operations.
class DangerBand : public engine::Component {
public:
    static constexpr const char* kWarning = "WARNING!";
    static constexpr const char* kAppearCue = "SE_In_UI_BossAnime";
    static constexpr const char* kLetterCue = "SE_In_UI_BossText";
    static constexpr float kBlinkSeconds = 0.75f;
    static constexpr double kLetterSeconds = 0.1;

    std::vector<engine::ComponentHandle<engine::Text>> _ShowText;  // top line, bottom line
    std::vector<std::string> _BossText;                           // by stage index
    engine::CuePlayer* _AudioPlayer = nullptr;                    // taken at start-up

    void start() override;

    void ShowTextTop();
    void ShowTextBottom();
    void ShowTextEnd();

private:
    engine::Routine typeName(std::string name);
    engine::Text* line(std::size_t index) const;
    void playCue(const char* cue);
};

}  // namespace game

/*
 * Drives the two text lines of the band. Start plays the appearance cue and clears both lines;
 * after that the blink runs as an endless tween on the top line, while the name is typed by a
 * routine on the bottom line. Missing lines, a missing player or a stage without a name are passed
 * over quietly.
 */
#include "opponents/DangerBand.hpp"

#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/SortieRecord.hpp"

namespace game {
namespace {

// The length in bytes of the UTF-8 character that starts with `lead`.
std::size_t characterLength(unsigned char lead) {
    // Tested from the highest range down, since each test also accepts the longer leads: 0xE3
    // fails the first and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void DangerBand::start() {
    _AudioPlayer = get<engine::CuePlayer>();
    playCue(kAppearCue);
    ShowTextEnd();
}

void DangerBand::ShowTextTop() {
    engine::Text* top = line(0);
    if (!top) return;
    top->setText(kWarning);
    // Restarting before killing takes a blink still in progress back to its beginning, so the new
    // one does not start from a half-faded alpha.
    world().tweens().restartAll(*top);
    world().tweens().killAll(*top);
    world()
        .tweens()
        .to<float>(*top, [top] { return top->color.a; }, [top](const float& a) { top->color.a = a; }, 0, kBlinkSeconds)
        .ease(engine::Ease::InExpo)
        .loops(-1);
}

void DangerBand::ShowTextBottom() {
    const std::int32_t stage = SortieRecord::current().stageIndex;
    if (stage < 0 || static_cast<std::size_t>(stage) >= _BossText.size()) return;
    startRoutine(typeName(_BossText[static_cast<std::size_t>(stage)]));
}

void DangerBand::ShowTextEnd() {
    for (std::size_t i = 0; i < _ShowText.size(); ++i)
        if (engine::Text* text = line(i)) text->setText("");
}

// The name is taken by value because the routine outlives its caller. Whole characters are
// appended, so no half UTF-8 sequence is ever shown for well-formed text; 5 characters take 0.5 s.
engine::Routine DangerBand::typeName(std::string name) {
    if (engine::Text* bottom = line(1)) bottom->setText("");
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = characterLength(static_cast<unsigned char>(name[at]));
        playCue(kLetterCue);
        if (engine::Text* bottom = line(1)) bottom->setText(bottom->text() + name.substr(at, length));
        at += length;
        co_await engine::seconds(kLetterSeconds);
    }
}

engine::Text* DangerBand::line(std::size_t index) const {
    return index < _ShowText.size() ? _ShowText[index].get() : nullptr;
}

void DangerBand::playCue(const char* cue) {
    if (_AudioPlayer) _AudioPlayer->play(cue);
}

}  // namespace game

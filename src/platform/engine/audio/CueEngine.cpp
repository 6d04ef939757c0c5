/*
 * Runs named cues on its own clock and tells an optional output what to make audible. play() turns
 * a cue into an entry of playbacks_, after an action cue has acted on the entries already there;
 * update() then advances each entry that is not held, collects its events, moves its fade and
 * notes what has ended. Loops over playbacks_ only gather the handles to end, and endAll() erases
 * them afterwards, because erasing the current entry would break the loop.
 */
#include "platform/engine/audio/CueEngine.hpp"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

// Action cues are playbacks too, with a handle and a length, but they have no voice, so calls to
// the output are guarded by this.
bool isSound(const Cue& cue) { return !cue.isAction(); }

// The volume of a category by name, for reading and for writing.
template <class Map>
auto& volumeIn(Map& volumes, std::string_view category) {
    auto it = volumes.find(category);
    if (it == volumes.end()) throw std::invalid_argument("unknown sound category \"" + std::string(category) + "\"");
    return it->second;
}

std::string formatNumber(double v) {
    std::ostringstream out;
    // The classic locale keeps the decimal sign a point whatever the global locale. The stream's
    // six significant digits also hide float noise: 0.1f prints as 0.1.
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

}  // namespace

// The output may be null: timing, fades and events run just the same, only without voices.
CueEngine::CueEngine(CueSheet sheet, AudioOutput* output) : sheet_(std::move(sheet)), output_(output) {}

CuePlayerId CueEngine::createPlayer(std::string name) {
    const CuePlayerId id{++lastPlayer_};
    players_[id].name = std::move(name);
    return id;
}

void CueEngine::destroyPlayer(CuePlayerId player) {
    // Stopped while the player is still known; its id is not handed out again, because the counter
    // only rises.
    stopPlayer(player);
    players_.erase(player);
}

CueHandle CueEngine::play(CuePlayerId player, std::string_view name) {
    auto pl = players_.find(player);
    if (pl == players_.end()) return {};
    const Cue* cue = sheet_.find(name);
    if (!cue) {
        Log::warning("cue \"" + std::string(name) + "\" is not in the cue sheet");
        return {};
    }
    std::vector<CueHandle> ended;
    // Acts before its own entry exists, so an action cue meets only playbacks that were there
    // before it.
    if (cue->isAction()) act(*cue, ended);
    Playback p;
    p.handle = CueHandle{++lastPlayback_};
    p.player = player;
    // A pointer into the sheet, so the sheet's entries must stay where they are while playbacks
    // live.
    p.cue = cue;
    playbacks_.emplace(p.handle.id, p);
    if (output_ && isSound(*cue)) output_->start(p.handle, *cue, gainOf(p), pl->second.pan);
    endAll(ended);
    return p.handle;
}

void CueEngine::stopPlayer(CuePlayerId player) {
    std::vector<CueHandle> handles;
    for (const auto& [id, p] : playbacks_)
        if (p.player == player) handles.push_back(p.handle);
    endAll(handles);
}

CueStatus CueEngine::status(CueHandle playback) const {
    // A held playback counts as Playing too; isPaused() tells the two apart.
    return find(playback) ? CueStatus::Playing : CueStatus::Removed;
}

void CueEngine::stop(CueHandle playback) { end(playback); }

void CueEngine::pause(CueHandle playback) {
    Playback* p = find(playback);
    if (!p || p->held) return;
    hold(*p, true);
    // A fade towards a pause has reached its goal early. A pending stop is left in place, and its
    // fade stands still while the playback is held.
    if (p->whenSilent == WhenSilent::Pause) p->whenSilent = WhenSilent::Nothing;
}

void CueEngine::resume(CueHandle playback) {
    Playback* p = find(playback);
    if (!p || !isPaused(playback)) return;
    p->whenSilent = WhenSilent::Nothing;
    p->gain = p->gainTarget = 1;
    p->fading = false;
    // The gain goes out before the voice is released, so it is not heard at the old faded level
    // first.
    sendGain(*p);
    if (p->held) hold(*p, false);
}

bool CueEngine::isPaused(CueHandle playback) const {
    const Playback* p = find(playback);
    return p && (p->held || p->whenSilent == WhenSilent::Pause);
}

void CueEngine::setCategoryVolume(std::string_view category, float volume) {
    // Limited to 0–1. NaN fails both comparisons and ends as 0.
    volumeIn(volumes_, category) = volume > 1 ? 1 : (volume >= 0 ? volume : 0);
    for (const auto& [id, p] : playbacks_)
        if (p.cue->category == category) sendGain(p);
}

float CueEngine::categoryVolume(std::string_view category) const {
    return volumeIn(volumes_, category);
}

void CueEngine::setControl(CuePlayerId player, std::string_view name, float value) {
    auto pl = players_.find(player);
    if (pl == players_.end()) return;
    pl->second.controls.insert_or_assign(std::string(name), value);
}

float CueEngine::control(CuePlayerId player, std::string_view name) const {
    auto pl = players_.find(player);
    if (pl == players_.end()) return 0;
    auto it = pl->second.controls.find(name);
    return it == pl->second.controls.end() ? 0 : it->second;
}

void CueEngine::setPan(CuePlayerId player, CuePan pan) {
    auto pl = players_.find(player);
    if (pl != players_.end()) pl->second.pan = pan;
}

CuePan CueEngine::pan(CuePlayerId player) const {
    auto pl = players_.find(player);
    return pl == players_.end() ? CuePan{} : pl->second.pan;
}

void CueEngine::setSequenceEventCallback(SequenceEventCallback callback, std::string separator) {
    eventCallback_ = std::move(callback);
    eventSeparator_ = std::move(separator);
}

void CueEngine::update(float unscaledDt) {
    // Written this way round so that NaN is turned away along with zero and negative times.
    if (!(unscaledDt > 0)) return;
    std::vector<CueHandle> ended;
    std::vector<std::string> fired;
    for (auto& [id, p] : playbacks_) {
        if (p.held) continue;
        p.elapsed += unscaledDt;
        // Collected before the end check, so an event placed exactly at the cue's length is still
        // reported.
        collectEvents(p, fired);
        if (!p.cue->loop && p.elapsed >= p.cue->length) {
            ended.push_back(p.handle);
            continue;
        }
        if (p.fading) {
            p.fadeElapsed += unscaledDt;
            const bool done = p.fadeElapsed >= p.fadeTime;
            p.gain = done ? p.gainTarget
                          : p.fadeFrom + (p.gainTarget - p.fadeFrom) * static_cast<float>(p.fadeElapsed / p.fadeTime);
            sendGain(p);
            if (done) settle(p, ended);
        }
    }
    endAll(ended);
    // Last, so a callback that plays or stops cues finds every playback in its new state.
    if (eventCallback_)
        for (const auto& event : fired) eventCallback_(event);
}

float CueEngine::level(CueHandle playback) const {
    const Playback* p = find(playback);
    // A held playback, an action cue and a handle that has ended all read as 0.
    return p && !p->held && isSound(*p->cue) ? gainOf(*p) : 0;
}

const std::string& CueEngine::playerName(CuePlayerId player) const {
    // Gives the returned reference something lasting to point to when the player is unknown.
    static const std::string none;
    auto pl = players_.find(player);
    return pl == players_.end() ? none : pl->second.name;
}

CueEngine::Playback* CueEngine::find(CueHandle h) {
    auto it = playbacks_.find(h.id);
    return it == playbacks_.end() ? nullptr : &it->second;
}

const CueEngine::Playback* CueEngine::find(CueHandle h) const {
    auto it = playbacks_.find(h.id);
    return it == playbacks_.end() ? nullptr : &it->second;
}

float CueEngine::gainOf(const Playback& p) const { return categoryVolume(p.cue->category) * p.gain; }

void CueEngine::sendGain(const Playback& p) {
    if (output_ && isSound(*p.cue)) output_->setGain(p.handle, gainOf(p));
}

void CueEngine::hold(Playback& p, bool on) {
    p.held = on;
    if (output_ && isSound(*p.cue)) output_->setPaused(p.handle, on);
}

// With a fade of 2 s, going from full gain to 0 takes 2 s, while turning round at 0.25 back to 1
// takes 0.75 * 2 = 1.5 s. A zero fade, or a gain already at the target, settles at once, which may
// hold the playback or add it to ended.
void CueEngine::fadeTo(Playback& p, float target, float fade, WhenSilent then, std::vector<CueHandle>& ended) {
    p.gainTarget = target;
    p.whenSilent = then;
    // `fade` is for the whole range; from part-way the fade is that much shorter.
    const double time = std::fabs(target - p.gain) * fade;
    if (time > 0) {
        p.fading = true;
        p.fadeFrom = p.gain;
        p.fadeTime = time;
        p.fadeElapsed = 0;
        return;
    }
    p.gain = target;
    sendGain(p);
    settle(p, ended);
}

void CueEngine::settle(Playback& p, std::vector<CueHandle>& ended) {
    p.fading = false;
    if (p.whenSilent == WhenSilent::Pause) hold(p, true);
    if (p.whenSilent == WhenSilent::Stop) ended.push_back(p.handle);
    // Cleared once carried out, so a later fade does not repeat the pause or stop.
    p.whenSilent = WhenSilent::Nothing;
}

void CueEngine::act(const Cue& action, std::vector<CueHandle>& ended) {
    for (auto& [id, p] : playbacks_) {
        if (std::find(action.targets.begin(), action.targets.end(), p.cue->name) == action.targets.end()) continue;
        const bool paused = p.held || p.whenSilent == WhenSilent::Pause;
        const bool ending = p.whenSilent == WhenSilent::Stop;
        switch (action.action) {
            case CueAction::Pause:
                // A playback already fading towards its stop ignores a pause cue, which would
                // otherwise replace the stop.
                if (!paused && !ending) fadeTo(p, 0, action.fade, WhenSilent::Pause, ended);
                break;
            case CueAction::Resume:
                if (!paused) break;
                // A held playback comes back from silence; one still fading out turns round.
                if (p.held) {
                    p.gain = 0;
                    sendGain(p);
                    hold(p, false);
                }
                // Also replaces a waiting pause or stop, so the playback no longer holds or ends
                // when the old fade would have finished.
                fadeTo(p, 1, action.fade, WhenSilent::Nothing, ended);
                break;
            case CueAction::FadeOut:
                // A second fade-out must not restart the first. One fading towards a pause does
                // change course: at gain 0.5 with a 2 s fade it stops after 1 s more.
                if (ending) break;
                if (p.held)
                    ended.push_back(p.handle);  // already silent
                else
                    fadeTo(p, 0, action.fade, WhenSilent::Stop, ended);
                break;
            case CueAction::None: break;
        }
    }
}

void CueEngine::collectEvents(Playback& p, std::vector<std::string>& fired) const {
    const auto& events = p.cue->events;
    // elapsed is not wrapped for loops; passStart moves on instead. With a length of 4 and one
    // event at 1, events fall due at 1, 5 and 9, and a single long update to 9.5 reports all three
    // in order.
    while (p.nextEvent < events.size() && p.passStart + events[p.nextEvent].at <= p.elapsed) {
        const CueEvent& e = events[p.nextEvent];
        const std::string& sep = eventSeparator_;
        fired.push_back(p.cue->name + sep + playerName(p.player) + sep + formatNumber(e.at) + sep + e.name + sep +
                        formatNumber(e.value));
        if (++p.nextEvent == events.size() && p.cue->loop) {
            p.nextEvent = 0;
            p.passStart += p.cue->length;
        }
    }
}

void CueEngine::end(CueHandle h) {
    auto it = playbacks_.find(h.id);
    // A handle that has already ended is ignored, so stopping twice does no harm.
    if (it == playbacks_.end()) return;
    // The voice is stopped first, while the entry can still say whether its cue is a sound.
    if (output_ && isSound(*it->second.cue)) output_->stop(h);
    playbacks_.erase(it);
}

void CueEngine::endAll(const std::vector<CueHandle>& handles) {
    for (const CueHandle h : handles) end(h);
}

}  // namespace engine

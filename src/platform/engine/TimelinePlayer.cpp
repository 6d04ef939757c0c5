/*
 * Moves a playhead along a timeline each frame, poses the objects its tracks name and fires its
 * timed calls. A fresh play binds the track paths to handles; update then advances time_, applies
 * the tracks and only after that fires the calls that are due. The handle lists run parallel to
 * the tracks of the current timeline, so bindObjects has to come before applyTracks. Stopping,
 * seeking and a fresh play bump jumps_, which is how update notices that a call moved the playhead
 * under it.
 */
#include "platform/engine/TimelinePlayer.hpp"

#include <algorithm>

#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// Frame times add up in floats; the playhead counts as at a moment this close to it.
constexpr double kTimeSlack = 1e-6;

Handle findTrackObject(World& world, const std::string& path, const GameObject& player, const char* track) {
    if (GameObject* o = world.findByPath(path)) return o->handle();
    Log::error("timeline on \"" + player.path() + "\": no object \"" + path + "\" for its " + track + " track");
    return {};
}

}  // namespace

void TimelinePlayer::setTimeline(std::shared_ptr<const TimelineAsset> timeline) {
    // Stopping first keeps handles bound for the old timeline from being used with the new one's
    // tracks: setTime poses nothing while stopped, and the next play binds again.
    stop();
    timeline_ = std::move(timeline);
}

void TimelinePlayer::play() {
    if (!timeline_) {
        Log::error("timeline player on \"" + gameObject().path() + "\": no timeline to play");
        return;
    }
    if (state_ == State::Paused) state_ = State::Playing;
    if (state_ == State::Playing) return;
    bindObjects();
    state_ = State::Playing;
    ++jumps_;
    // The first pose shows at once; calls wait for the next update.
    applyTracks();
}

void TimelinePlayer::play(std::shared_ptr<const TimelineAsset> timeline) {
    setTimeline(std::move(timeline));
    play();
}

void TimelinePlayer::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void TimelinePlayer::resume() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void TimelinePlayer::stop() {
    state_ = State::Stopped;
    time_ = 0;
    nextCall_ = 0;
    ++jumps_;
}

void TimelinePlayer::setTime(double seconds) {
    const double length = timeline_ ? timeline_->length : 0;
    time_ = std::clamp(seconds, 0.0, length);
    skipCallsBefore(time_);
    ++jumps_;
    if (state_ != State::Stopped) applyTracks();
}

// Relies on the calls being sorted by time. The slack keeps a call at the sought moment itself:
// for t = 2 the search bound is 1.999999, so a call at 2 is next.
void TimelinePlayer::skipCallsBefore(double t) {
    nextCall_ = 0;
    if (!timeline_) return;
    const auto& calls = timeline_->calls;
    nextCall_ = static_cast<std::size_t>(
        std::lower_bound(calls.begin(), calls.end(), t - kTimeSlack,
                         [](const TimelineAsset::TimedCall& c, double v) { return c.time < v; }) -
        calls.begin());
}

void TimelinePlayer::start() {
    if (playOnStart) play();
}

void TimelinePlayer::update() {
    if (state_ != State::Playing || !timeline_) return;
    // A call may replace the timeline; this one stays alive until the update is over.
    const auto timeline = timeline_;
    // Not clamped, so the overshoot carries into the next pass. With length 10, a playhead at 9.9
    // and a step of 0.3, the first pass shows 10, the second 0.2.
    double target = time_ + world().time().deltaTime();
    for (;;) {
        time_ = std::min(target, timeline->length);
        applyTracks();
        if (!fireDueCalls()) return;
        if (target + kTimeSlack < timeline->length) return;
        // A looped timeline of no length ends too; otherwise target would never shrink and this
        // loop would not end.
        if (!timeline->loop || timeline->length <= 0) {
            finish();
            return;
        }
        target -= timeline->length;
        time_ = 0;
        nextCall_ = 0;
    }
}

bool TimelinePlayer::fireDueCalls() {
    const auto& calls = timeline_->calls;
    const unsigned jumps = jumps_;
    while (nextCall_ < calls.size() && calls[nextCall_].time <= time_ + kTimeSlack) {
        // The index moves on before the call runs, so a call that pauses is not fired again on
        // resume, and one that seeks has its new index kept.
        calls[nextCall_++].call.invoke(world());
        // The state alone would miss a call that stops and replays the player, as it is Playing
        // again.
        if (jumps_ != jumps || state_ != State::Playing) return false;
    }
    return true;
}

void TimelinePlayer::finish() {
    // Stopped before the callbacks run, so one of them may start the player again.
    stop();
    for (const Call& c : onFinished) c.invoke(world());
    if (finishedCallback_) finishedCallback_();
}

// A failed lookup still adds an empty handle, which keeps the indices in line with the tracks.
void TimelinePlayer::bindObjects() {
    activationObjects_.clear();
    transformObjects_.clear();
    for (const auto& track : timeline_->activations)
        activationObjects_.push_back(findTrackObject(world(), track.object, gameObject(), "activation"));
    for (const auto& track : timeline_->transforms)
        transformObjects_.push_back(findTrackObject(world(), track.object, gameObject(), "transform"));
}

void TimelinePlayer::applyTracks() {
    const auto& activations = timeline_->activations;
    for (std::size_t i = 0; i < activations.size(); ++i)
        if (GameObject* o = activationObjects_[i].get()) {
            const bool on = activations[i].activeAt(time_);
            if (o->activeSelf() != on) o->setActive(on);
        }
    const auto& transforms = timeline_->transforms;
    for (std::size_t i = 0; i < transforms.size(); ++i)
        if (GameObject* o = transformObjects_[i].get(); o && transforms[i].startsBy(time_)) {
            // An interface element is placed by its anchored position, everything else by its
            // local position.
            const Vec3 p = transforms[i].positionAt(time_);
            if (auto* rect = o->get<RectTransform>()) rect->anchoredPosition = p.xy();
            else o->transform().setLocalPosition(p);
        }
}

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/TimelineAsset.hpp"

namespace engine {

// Plays a timeline on game time, in update: a pause of the game (time scale 0) holds it too.
//
// A call fires once, in the first update whose playhead is at or past its time; several due in
// one update fire in time order. When a call pauses, stops, seeks or replays the player (the
// stage script's boss entry pauses it), the calls after it wait for the player to run again.
// Seeking with setTime skips the calls before the new time and fires those at or after it as the
// playhead reaches them; seeking back fires them again. Activation and transform tracks follow
// the playhead while the player plays or is paused; stopping leaves their objects as they are.
// A timeline that is not looped stops at its end, goes back to 0 and runs its finishing calls.
class TimelinePlayer : public Component {
public:
    bool playOnStart = false;
    // Run when the timeline reaches its end (content: the tutorial's exit, a short animation's).
    std::vector<Call> onFinished;

    std::shared_ptr<const TimelineAsset> timeline() const { return timeline_; }
    // Stops whatever played.
    void setTimeline(std::shared_ptr<const TimelineAsset> timeline);

    // From where the playhead stands (0 unless seeked); resumes a paused player.
    void play();
    // The given timeline from its beginning.
    void play(std::shared_ptr<const TimelineAsset> timeline);
    void pause();
    void resume();
    // Back to 0; nothing fires until it plays again.
    void stop();
    void setTime(double seconds);

    double time() const { return time_; }
    bool playing() const { return state_ == State::Playing; }
    bool paused() const { return state_ == State::Paused; }
    // Code's hook for the end, run after onFinished; its owner must outlive the player or clear it.
    void setFinishedCallback(std::function<void()> fn) { finishedCallback_ = std::move(fn); }

    void start() override;
    void update() override;

private:
    enum class State { Stopped, Playing, Paused };

    void bindObjects();
    void applyTracks();
    // Fires the calls due by the playhead; false when one of them interrupted the playing.
    bool fireDueCalls();
    void finish();
    void skipCallsBefore(double t);

    std::shared_ptr<const TimelineAsset> timeline_;
    State state_ = State::Stopped;
    double time_ = 0;
    std::size_t nextCall_ = 0;
    // Bumped whenever the playhead jumps or the timeline changes, so a call that does so is seen.
    unsigned jumps_ = 0;
    std::vector<Handle> activationObjects_;
    std::vector<Handle> transformObjects_;
    std::function<void()> finishedCallback_;
};

}  // namespace engine

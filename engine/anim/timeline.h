// The cut-scene player: plays a timeline definition on its scene object.
//
// The player starts when its object becomes active (unless `playOnEnable` is off) and advances
// once per frame in the engine's simulation step (see attach()), before the animators, by the
// frame time of its update mode. In each frame it applies its tracks at the new time:
//  - activation tracks make their object active inside their clips and inactive outside;
//  - animation tracks write their clips' keyed values to their object, or, as the time enters a
//    state clip, make the animator on their object play that state;
//  - event tracks call each marker's operation (through a persistent call, by name, with its
//    argument) in the frame whose time first reaches the marker; a marker at 0 fires in the
//    frame in which play starts.
// At the end (the definition's duration) the wrap mode decides: Hold stays on the last frame,
// playing, until Stop(); Loop starts over (markers fire again); None stops. Play ends on Stop()
// and on reaching the end with None or Hold: then `finished` runs (once per play), and activation
// tracks leave their objects as their "after" says once play stops. Deactivating the object
// stops play without running `finished`; jumping with time(t) fires no markers in between.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/binding.h"
#include "engine/anim/timeline_definition.h"
#include "engine/core/component.h"
#include "engine/core/persistent_call.h"

namespace engine {
struct Time;
}

namespace engine::anim {

// Binds a track by name to a scene object, from the scene data.
struct TimelineBinding {
  std::string track;
  Handle<SceneObject> object;
};

class Timeline : public Behaviour {
 public:
  enum class WrapMode { Hold = 0, Loop = 1, None = 2 };
  enum class PlayState { Stopped = 0, Playing = 1, Paused = 2 };

  bool playOnEnable = true;
  WrapMode wrapMode = WrapMode::Hold;
  UpdateMode updateMode = UpdateMode::Normal;
  reflect::List<TimelineBinding> bindings;
  reflect::List<PersistentCall> finished;  // run when play ends

  // The definition by name (timelines/NAME.json); a bad name is logged and the old one stays.
  const std::string& asset() const { return assetName_; }
  bool asset(const std::string& name);
  const std::shared_ptr<const TimelineDefinition>& definition() const { return definition_; }
  void definition(std::shared_ptr<const TimelineDefinition> definition);

  // Stopped: start from 0. Paused: go on. Playing: nothing.
  void Play();
  // Ends play: time back to 0, activation tracks as their "after" says, `finished` runs.
  void Stop();
  void Pause();

  PlayState state() const { return state_; }
  bool playing() const { return state_ == PlayState::Playing; }
  double time() const { return time_; }
  // Jumps to a time (clamped to the duration); the tracks follow in the next step.
  void time(double seconds);
  double duration() const;

  // C++ listeners of the end of play, after `finished`.
  void onFinished(std::function<void(Timeline&)> listener) {
    listeners_.push_back(std::move(listener));
  }

  // One step: the animation service calls this once per frame with the frame's time.
  void update(const Time& time);
  void advance(double seconds);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct TrackRuntime {
    Handle<SceneObject> object;
    bool resolved = false;
    bool wasActive = false;  // activation tracks: the object's flag when play began
    int inside = -1;         // animation tracks: the clip the last step was inside
    std::vector<std::vector<BoundTarget>> targets;  // per clip, per curve
  };

  void begin();
  void resolve();
  void apply(double previous, double now, bool atEnd);
  void applyActivation(const Track& track, TrackRuntime& rt, double now, bool atEnd);
  void applyAnimation(const Track& track, TrackRuntime& rt, double previous, double now,
                      bool atEnd);
  bool fireMarkers(const Track& track, TrackRuntime& rt, double previous, double now);
  void end(bool runFinished);

  std::string assetName_;
  std::shared_ptr<const TimelineDefinition> definition_;
  std::vector<TrackRuntime> tracks_;
  PlayState state_ = PlayState::Stopped;
  double time_ = 0;
  bool fresh_ = false;        // the next step is the first of this play: it applies time 0
  bool endReported_ = false;  // Hold: `finished` ran for this play
  std::vector<std::function<void(Timeline&)>> listeners_;
};

}  // namespace engine::anim

// The animation state machine component: plays the states of a definition on its scene object.
//
// The definition comes by name from the resource folder (see library.h) and can be swapped at
// run time; the animator keeps its own parameter values and, per layer, the current state, its
// normalised time (1 = one pass of the state's clip; it keeps counting on later passes) and any
// cross-fade in progress. Once per frame, in the engine's simulation step (see attach()), an
// enabled animator on an active object advances by the frame time of its update mode times
// `speed`, takes at most one transition per layer, and writes the keyed values to its object and
// the object's descendants; then it calls the events of the clips that playback passed (current
// states and states fading in) as by-name messages to its object. A disabled animator neither
// advances nor writes nor calls: everything holds.
//
// Parameters and states are addressed by name or by stringToHash of the name (a state also by
// the hash of "Layer.State"). Using a name the definition lacks logs one warning per name and
// does nothing.
//
// The places a definition keys (a descendant by path, a component by type and member) are
// resolved at the first write and kept. They are resolved again before a write when the object's
// subtree version has changed since (Transform::subtreeVersion: an object joined, left or was
// renamed below it, or a component was added or removed there) and when the definition changes.
// So the animation always writes to what its paths name now: a part moved out from under the
// object or destroyed is left alone, and one put at the same path is animated. A place that is
// not there logs one warning per definition.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/binding.h"
#include "engine/anim/state_machine.h"
#include "engine/core/component.h"
#include "engine/core/time.h"


namespace engine::anim {

// A layer's current (or next) state as the animator sees it.
struct StateInfo {
  bool valid = false;  // false for a layer that does not exist or no definition
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;
  double normalizedTime = 0;
  double length = 0;  // seconds of one pass
  double speed = 1;   // the state's own speed
  bool loop = false;
};

class Animator : public Behaviour {
 public:
  static constexpr double keepPlaying = -std::numeric_limits<double>::infinity();

  float speed = 1;  // multiplies every state's speed; 0 freezes playback
  CullingMode cullingMode = CullingMode::AlwaysAnimate;
  UpdateMode updateMode = UpdateMode::Normal;
  // Keyed position and rotation of the animator's own object move it by their change each
  // frame instead of setting it, so that it travels on from wherever it stands.
  bool applyRootMotion = false;
  // Whether the object is seen this frame; the renderer sets it. Culling modes read it.
  bool visible = true;

  // ---- the definition -------------------------------------------------------------------------

  // The name of the definition ("" for none).
  const std::string& definition() const { return definitionName_; }
  // Swaps to the definition of that name. Parameters that exist in both with the same type keep
  // their values, the others take their defaults; every layer restarts in its default state. A
  // definition that cannot be read is logged as an error and the current one stays. "" clears.
  // Setting the definition already in use changes nothing.
  bool definition(const std::string& name);
  // The definition itself: the same object for every animator that uses that name.
  const std::shared_ptr<const StateMachineDefinition>& runtimeDefinition() const {
    return definition_;
  }
  void runtimeDefinition(std::shared_ptr<const StateMachineDefinition> definition);

  // ---- parameters ------------------------------------------------------------------------------

  void SetFloat(const std::string& name, float value);
  void SetFloat(int hash, float value);
  void SetInteger(const std::string& name, int value);
  void SetInteger(int hash, int value);
  void SetBool(const std::string& name, bool value);
  void SetBool(int hash, bool value);
  // A trigger stays set until a transition that tests it fires (or ResetTrigger).
  void SetTrigger(const std::string& name);
  void SetTrigger(int hash);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int hash);
  float GetFloat(const std::string& name) const;
  float GetFloat(int hash) const;
  int GetInteger(const std::string& name) const;
  int GetInteger(int hash) const;
  // Bools, and whether a trigger is set.
  bool GetBool(const std::string& name) const;
  bool GetBool(int hash) const;
  int parameterCount() const;
  // The definition's parameters in their order (empty with no definition).
  const std::vector<Parameter>& parameters() const;

  // ---- states ----------------------------------------------------------------------------------

  // Plays a state. With no normalised time a state that is already playing on the layer (current,
  // or the target of the cross-fade in progress) goes on without restarting; any other starts
  // from 0. With a normalised time the state is put at that time whatever was playing. A cross-
  // fade in progress is dropped. `layer` -1 means the first layer that has the state.
  void Play(const std::string& state, int layer = -1, double normalizedTime = keepPlaying);
  void Play(int stateHash, int layer = -1, double normalizedTime = keepPlaying);
  StateInfo GetCurrentState(int layer = 0) const;
  StateInfo GetNextState(int layer = 0) const;  // the target of a cross-fade, else invalid
  bool IsInTransition(int layer = 0) const;
  int layerCount() const;
  const std::string& layerName(int layer) const;

  // The one-argument form of Play, for calls by name (delayed calls, messages, cut-scene events).
  void playState(const std::string& state) { Play(state); }

  // One step: the animation service calls this once per frame with the frame's time. Given a
  // batch, a single layer's writes to positions, rotations and scales go into it to be made
  // later (the service makes them after its last animator), in their order; before anything
  // that could see them (a clip event, a blend that reads present values, a write to an active
  // flag or a member) the batch makes what it holds, so that nothing can tell.
  void update(const Time& time, PoseBatch* batch = nullptr) {
    if (!definition_) return;
    const double clock = updateMode == UpdateMode::UnscaledTime ? time.unscaledDelta : time.delta;
    advance(clock * speed, batch);
  }
  // Advances by `seconds` of animator time (speed already applied) and writes the result.
  void advance(double seconds, PoseBatch* batch = nullptr);

 private:
  struct Values {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerPlayback {
    int state = 0;
    double normalized = 0;
    double previous = 0;  // normalised time before this frame's advance (exit times)
    int next = -1;
    double nextNormalized = 0;
    double elapsed = 0;
    double duration = 0;
    bool entered = true;       // `state` began since the last step: its events at the start are due
    bool nextEntered = false;  // likewise for `next`
  };

  int parameter(const std::string& name, ParameterType type, const char* use) const;
  int parameter(int hash, ParameterType type, const char* use) const;
  void warnOnce(const std::string& what) const;
  void restart();
  void bind();
  bool conditionsHold(const Transition& t) const;
  void step(int layerIndex, double seconds);
  void stepCrossFade(const Layer& layer, LayerPlayback& p, double seconds);
  void takeTransition(const Layer& layer, LayerPlayback& p);
  void playAt(int layer, int state, double normalizedTime);
  void write(PoseBatch* batch);
  void makeChannels(int state);
  void writeBlended();
  void sampleState(const State& state, double normalized, float weight, bool blendOver);
  void collectEvents(const State& state, double from, double to);
  void fireEvents();

  // What every frame reads comes first, together.
  std::shared_ptr<const StateMachineDefinition> definition_;
  std::vector<LayerPlayback> layers_;
  std::vector<const ClipEvent*> due_;  // events passed in this step, called after the write
  // The definition's bindings resolved against the object's subtree at `boundVersion_` (its
  // subtree version then), one per binding; `bound_` is false until they are first resolved and
  // again after a change of definition.
  bool bound_ = false;
  std::uint64_t boundVersion_ = 0;
  std::vector<BoundTarget> targets_;
  // What a single layer playing one state writes, without blending: each curve of that state
  // with where it goes and the key its last sample fell at. Made for `channelsState_` from
  // `targets_`; made again when the layer plays another state, and dropped (-1) whenever the
  // targets are resolved again or the definition changes. A position, rotation or scale goes
  // straight to the part's transform: a part is unlinked from its parent before it is freed,
  // which moves the subtree version on, so the channels are made again before such a transform
  // could be used.
  struct Channel {
    const Curve* curve;
    Transform* transform;  // for a position, rotation or scale; else nullptr
    BoundTarget* target;   // for the rest
    std::size_t segment;
  };
  int channelsState_ = -1;
  std::vector<Channel> channels_;

  std::string definitionName_;
  std::vector<Values> values_;
  // Scratch for blending, one slot per binding of the definition.
  std::vector<Sample> accumulated_;
  std::vector<unsigned char> hasAccumulated_;
  std::vector<Sample> layerValue_;
  std::vector<unsigned char> layerHas_;
  mutable std::set<std::string> warned_;
};

}  // namespace engine::anim

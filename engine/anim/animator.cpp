/*
 * Plays layered state machines on a scene object: parameters drive transitions, states sample clip
 * curves, and the samples are written to bound targets. For each frame advance() first steps every
 * layer, then writes the pose, and last fires the clip events passed on the way. A single layer
 * without a cross-fade or root motion writes its samples directly through cached channels; other
 * cases go through writeBlended(). Bindings are made lazily by write() and again after the
 * object's hierarchy changes. Replacing the definition goes through restart(), which drops
 * everything that points into the old one.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::anim {

namespace {

const char* typeName(ParameterType t) {
  switch (t) {
    case ParameterType::Float:
      return "float";
    case ParameterType::Int:
      return "int";
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Seconds into the state's clip at a normalised time: looping states wrap, others hold their ends.
[[gnu::always_inline]] inline double clipTime(const State& s, double normalized) {
  if (!s.clip) return 0;
  // Taking off the floor wraps negative times too. For a clip of 2 s, 2.25 gives 0.5 s and -0.25
  // gives 1.5 s when looping; held at the ends they give 2 s and 0 s.
  if (s.loop) return (normalized - std::floor(normalized)) * s.clip->length;
  return std::clamp(normalized, 0.0, 1.0) * s.clip->length;
}

bool hasEvents(const State& s) { return s.clip && !s.clip->events.empty(); }

// Events are matched with a little slack: normalised times are sums of frame steps.
constexpr double eventSlack = 1e-9;

// In a looping state an exit time below 1 is met once per pass, in the step that crosses it. With
// exit time 0.75, a step from 1.7 to 1.8 compares floor(1.05) = 1 with floor(0.95) = 0 and passes;
// the next step does not. From 1 upwards it is a plain threshold on the total time, which stays
// met once reached.
bool exitReached(double previous, double now, double exitTime, bool loop) {
  if (!loop || exitTime >= 1) return now >= exitTime;
  return std::floor(now - exitTime) > std::floor(previous - exitTime);
}

bool loadDefinition(Component& self, const std::string& name,
                    std::shared_ptr<const StateMachineDefinition>& out, std::string& error) {
  Library* library = self.engine().service<Library>();
  std::unique_ptr<Library> own;  // without attach() definitions are read each time
  if (!library) {
    own = std::make_unique<Library>(self.engine().resources());
    library = own.get();
  }
  // The definition is shared, so it stays alive when a local store is destroyed on return.
  out = library->stateMachine(name, error);
  return out != nullptr;
}

const std::vector<Parameter> noParameters;
const std::string noName;

}  // namespace

// ---- the definition
// ------------------------------------------------------------------------------

bool Animator::definition(const std::string& name) {
  // An empty name clears the state machine and counts as success. A name that cannot be loaded is
  // logged and leaves the present definition and its playback as they were.
  if (name.empty()) {
    runtimeDefinition(nullptr);
    return true;
  }
  std::shared_ptr<const StateMachineDefinition> loaded;
  std::string error;
  if (!loadDefinition(*this, name, loaded, error)) {
    log::error(describe() + ": cannot use state machine \"" + name + "\": " + error);
    return false;
  }
  runtimeDefinition(std::move(loaded));
  return true;
}

// Swaps the state machine and starts its playback afresh, but carries over the value of each
// parameter that has the same name and type in both. A float set to 3 stays 3 even if the new
// default is 0; if it has become an int, it takes the new default.
void Animator::runtimeDefinition(std::shared_ptr<const StateMachineDefinition> definition) {
  if (definition == definition_) return;  // the same one again changes nothing, playback included
  // Filled apart from values_, because the old values are still read by their old indices until
  // the swap below.
  std::vector<Values> values;
  if (definition) {
    values.resize(definition->parameters.size());
    for (std::size_t i = 0; i < definition->parameters.size(); ++i) {
      const Parameter& p = definition->parameters[i];
      values[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
      if (!definition_) continue;
      const int old = definition_->parameterIndex(p.name);
      if (old >= 0 && definition_->parameters[old].type == p.type) values[i] = values_[old];
    }
  }
  definition_ = std::move(definition);
  definitionName_ = definition_ ? definition_->name : std::string();
  values_ = std::move(values);
  // Warnings seen so far concerned the old definition; the new one may report the same text again.
  warned_.clear();
  restart();
}

// Channels point into the definition's curves and into targets_, so they go together with the
// bindings. Clearing bound_ makes the next write() bind again, and emptying targets_ keeps bind()
// from matching old targets to the bindings of another definition.
void Animator::restart() {
  layers_.clear();
  bound_ = false;
  targets_.clear();
  channels_.clear();
  channelsState_ = -1;
  if (!definition_) return;
  for (const Layer& l : definition_->layers) {
    LayerPlayback p;
    p.state = l.defaultState;
    layers_.push_back(p);
  }
}

// Resolves each binding of the definition to a target under this object. targets_ and the blending
// arrays all run parallel to definition_->bindings, so one index serves them all. A definition
// must be set.
void Animator::bind() {
  bound_ = true;
  // write() compares this with the current version and binds again when they differ.
  boundVersion_ = transform().subtreeVersion();
  // The channels point at elements of targets_, which is replaced below, so they have to be
  // rebuilt before their next use.
  channelsState_ = -1;
  const auto& keys = definition_->bindings;
  std::vector<BoundTarget> before = std::move(targets_);
  targets_.assign(keys.size(), BoundTarget());
  accumulated_.assign(keys.size(), Sample{});
  hasAccumulated_.assign(keys.size(), 0);
  layerValue_.assign(keys.size(), Sample{});
  layerHas_.assign(keys.size(), 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string problem;
    targets_[i] = BoundTarget::bind(object(), keys[i], &problem);
    // A member that refused a write stays left alone when it is found again.
    if (i < before.size()) targets_[i].keepBroken(before[i]);
    if (!problem.empty())
      warnOnce("state machine \"" + definitionName_ + "\" keys " + keys[i].describe() +
               ", which is not there: " + problem);
  }
}

// ---- parameters
// ------------------------------------------------------------------------------------

void Animator::warnOnce(const std::string& what) const {
  // The insert succeeds only for a text not seen since the last change of definition, so a mistake
  // repeated each frame is logged once.
  if (warned_.insert(what).second) log::warning(describe() + ": " + what);
}

// Returns the index into both definition_->parameters and values_, or -1 after a warning when
// there is no definition, no such name or the wrong type. Callers must test for -1 before they
// index.
int Animator::parameter(const std::string& name, ParameterType type, const char* use) const {
  if (!definition_) {
    warnOnce(std::string(use) + "(\"" + name + "\"): no state machine is set");
    return -1;
  }
  const int i = definition_->parameterIndex(name);
  if (i < 0) {
    warnOnce("parameter \"" + name + "\" does not exist in state machine \"" + definitionName_ +
             "\"");
    return -1;
  }
  const ParameterType actual = definition_->parameters[i].type;
  // Bool reads and writes serve triggers too.
  const bool boolish = (type == ParameterType::Bool || type == ParameterType::Trigger) &&
                       (actual == ParameterType::Bool || actual == ParameterType::Trigger);
  // The leniency goes one way: SetBool or GetBool on a trigger passes, while SetTrigger on a bool
  // is turned down.
  if (actual != type && !(boolish && type == ParameterType::Bool)) {
    warnOnce(std::string(use) + ": parameter \"" + name + "\" is a " + typeName(actual) +
             ", not a " + typeName(type));
    return -1;
  }
  return i;
}

int Animator::parameter(int hash, ParameterType type, const char* use) const {
  if (!definition_) {
    warnOnce(std::string(use) + "(" + std::to_string(hash) + "): no state machine is set");
    return -1;
  }
  const int i = definition_->parameterIndexByHash(hash);
  if (i < 0) {
    warnOnce("no parameter with hash " + std::to_string(hash) + " in state machine \"" +
             definitionName_ + "\"");
    return -1;
  }
  // Going on by name gives both forms the same type check and the same warning.
  return parameter(definition_->parameters[i].name, type, use);
}

// This and the setters below leave all values unchanged when the parameter does not resolve.
void Animator::SetFloat(const std::string& n, float v) {
  if (int i = parameter(n, ParameterType::Float, "SetFloat"); i >= 0) values_[i].f = v;
}
void Animator::SetFloat(int h, float v) {
  if (int i = parameter(h, ParameterType::Float, "SetFloat"); i >= 0) values_[i].f = v;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (int i = parameter(n, ParameterType::Int, "SetInteger"); i >= 0) values_[i].i = v;
}
void Animator::SetInteger(int h, int v) {
  if (int i = parameter(h, ParameterType::Int, "SetInteger"); i >= 0) values_[i].i = v;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (int i = parameter(n, ParameterType::Bool, "SetBool"); i >= 0) values_[i].b = v;
}
void Animator::SetBool(int h, bool v) {
  if (int i = parameter(h, ParameterType::Bool, "SetBool"); i >= 0) values_[i].b = v;
}
// A trigger is a bool that stays set until a transition that tests it is taken, or until
// ResetTrigger().
void Animator::SetTrigger(const std::string& n) {
  if (int i = parameter(n, ParameterType::Trigger, "SetTrigger"); i >= 0) values_[i].b = true;
}
void Animator::SetTrigger(int h) {
  if (int i = parameter(h, ParameterType::Trigger, "SetTrigger"); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(const std::string& n) {
  if (int i = parameter(n, ParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i].b = false;
}
void Animator::ResetTrigger(int h) {
  if (int i = parameter(h, ParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i].b = false;
}
// An unresolved parameter reads as 0, or as false in GetBool().
float Animator::GetFloat(const std::string& n) const {
  int i = parameter(n, ParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0.0f;
}
float Animator::GetFloat(int h) const {
  int i = parameter(h, ParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0.0f;
}
int Animator::GetInteger(const std::string& n) const {
  int i = parameter(n, ParameterType::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(int h) const {
  int i = parameter(h, ParameterType::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
// On a trigger this tells whether it is still waiting to be used.
bool Animator::GetBool(const std::string& n) const {
  int i = parameter(n, ParameterType::Bool, "GetBool");
  return i >= 0 && values_[i].b;
}
bool Animator::GetBool(int h) const {
  int i = parameter(h, ParameterType::Bool, "GetBool");
  return i >= 0 && values_[i].b;
}

int Animator::parameterCount() const {
  return definition_ ? static_cast<int>(definition_->parameters.size()) : 0;
}

const std::vector<Parameter>& Animator::parameters() const {
  return definition_ ? definition_->parameters : noParameters;
}

// ---- states
// ----------------------------------------------------------------------------------------

void Animator::Play(const std::string& state, int layer, double normalizedTime) {
  if (!definition_) {
    warnOnce("Play(\"" + state + "\"): no state machine is set");
    return;
  }
  const int count = layerCount();
  if (layer >= count) {
    warnOnce("Play(\"" + state + "\"): no layer " + std::to_string(layer));
    return;
  }
  for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? count : layer + 1); ++l) {
    if (int s = definition_->stateIndex(l, state); s >= 0) {
      playAt(l, s, normalizedTime);
      return;
    }
  }
  warnOnce("no state \"" + state + "\"" +
           (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) +
           " in state machine \"" + definitionName_ + "\"");
}

void Animator::Play(int stateHash, int layer, double normalizedTime) {
  if (!definition_) {
    warnOnce("Play(" + std::to_string(stateHash) + "): no state machine is set");
    return;
  }
  const int count = layerCount();
  if (layer >= count) {
    warnOnce("Play(" + std::to_string(stateHash) + "): no layer " + std::to_string(layer));
    return;
  }
  for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? count : layer + 1); ++l) {
    if (int s = definition_->stateIndexByHash(l, stateHash); s >= 0) {
      playAt(l, s, normalizedTime);
      return;
    }
  }
  warnOnce("no state with hash " + std::to_string(stateHash) + " in state machine \"" +
           definitionName_ + "\"");
}

void Animator::playAt(int layer, int state, double normalizedTime) {
  LayerPlayback& p = layers_[layer];
  // Negative infinity stands for no particular start time: a state that is already playing or
  // fading in is not restarted, and any other starts at 0. A finite time makes even the playing
  // state jump there.
  if (std::isinf(normalizedTime) && normalizedTime < 0) {
    if (p.next == state) return;  // already fading in: let it finish
    if (p.state == state) {
      p.next = -1;  // it was fading out: it stays, and goes on from where it is
      return;
    }
    normalizedTime = 0;
  }
  if (std::isnan(normalizedTime)) normalizedTime = 0;
  p.state = state;
  p.normalized = p.previous = normalizedTime;
  p.next = -1;
  // Makes the next step include an event that lies exactly at the start time.
  p.entered = true;
}

// During a cross-fade this is still the outgoing state; the incoming one becomes current when the
// fade ends. Without a definition or such a layer the result is a default StateInfo.
StateInfo Animator::GetCurrentState(int layer) const {
  StateInfo info;
  if (!definition_ || layer < 0 || layer >= layerCount()) return info;
  const LayerPlayback& p = layers_[layer];
  const State& s = definition_->layers[layer].states[p.state];
  info = {true, s.name, s.nameHash, s.fullPathHash, p.normalized, s.length(), s.speed, s.loop};
  return info;
}

// Filled only while the layer is cross-fading; otherwise a default StateInfo.
StateInfo Animator::GetNextState(int layer) const {
  StateInfo info;
  if (!definition_ || layer < 0 || layer >= layerCount() || layers_[layer].next < 0) return info;
  const LayerPlayback& p = layers_[layer];
  const State& s = definition_->layers[layer].states[p.next];
  info = {true, s.name, s.nameHash, s.fullPathHash, p.nextNormalized, s.length(), s.speed, s.loop};
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return definition_ && layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

int Animator::layerCount() const {
  return definition_ ? static_cast<int>(definition_->layers.size()) : 0;
}

const std::string& Animator::layerName(int layer) const {
  if (!definition_ || layer < 0 || layer >= layerCount()) return noName;
  return definition_->layers[layer].name;
}

// ---- the frame
// -------------------------------------------------------------------------------------

// The step and the write of every frame, inline so that advance() can take them in; the rarer
// parts (events, cross-fades, transitions, blending) are out of line below.

inline void Animator::step(int layerIndex, double seconds) {
  const Layer& layer = definition_->layers[layerIndex];
  LayerPlayback& p = layers_[layerIndex];
  const State& current = layer.states[p.state];
  p.previous = p.normalized;
  // Normalised time counts clip lengths and is not wrapped, so its whole part is the number of
  // passes: 0.1 s at speed 2 in a state of 4 s adds 0.05. The division relies on length() being
  // nonzero, also for a state without a clip.
  p.normalized += seconds * current.speed / current.length();
  // Events are matched after the start of the range. Just after entry the range begins two slacks
  // earlier, so an event at 0 in a state entered at 0 is still caught, even by a step of zero
  // seconds.
  if (hasEvents(current))
    collectEvents(current, p.entered ? p.previous - 2 * eventSlack : p.previous, p.normalized);
  // Has to be cleared before takeTransition(), which may set it again for the state it enters.
  p.entered = false;
  // The current state keeps advancing during a fade. A fade begun by takeTransition() in this step
  // gets its first time in the next one.
  if (p.next >= 0)
    stepCrossFade(layer, p, seconds);
  else if (!layer.transitions.empty())
    takeTransition(layer, p);
}

// Writes the pose for the times that step() has set. A null batch means that transform values are
// written at once.
inline void Animator::write(PoseBatch* batch) {
  if (!bound_ || boundVersion_ != object().transform().subtreeVersion()) bind();
  // One layer playing one state: its samples are the values, with nothing to blend.
  if (layers_.size() == 1 && layers_[0].next < 0 && !applyRootMotion) {
    const LayerPlayback& p = layers_[0];
    // The channel list depends only on the state, so it is kept until the state or the bindings
    // change.
    if (channelsState_ != p.state) makeChannels(p.state);
    if (channels_.empty()) return;
    const double at = clipTime(definition_->layers[0].states[p.state], p.normalized);
    for (Channel& c : channels_) {
      const Sample v = c.curve->sample(at, c.segment);
      // Position-like writes can wait in the batch, since the target is a transform; a target
      // without one is written through its binding in the branch below.
      if (c.transform && batch) {
        batch->add(*c.transform, c.curve->target.property, v);
      } else if (c.transform) {
        BoundTarget::write(*c.transform, c.curve->target.property, v);
      } else {
        if (batch) batch->flush();  // an active flag or a member: its setter may look
        c.target->write(v);
      }
    }
    return;
  }
  if (batch) batch->flush();  // blending reads present values
  writeBlended();
}

// All layers step before anything is written, so the pose already reflects a transition taken in
// this frame. Under CullCompletely an unseen animator returns before its time moves; under
// CullUpdateTransforms it skips only the write, and its events still fire.
void Animator::advance(double seconds, PoseBatch* batch) {
  if (!definition_) return;
  if (cullingMode == CullingMode::CullCompletely && !visible) return;
  due_.clear();
  for (std::size_t l = 0; l < layers_.size(); ++l) step(static_cast<int>(l), seconds);
  if (!(cullingMode == CullingMode::CullUpdateTransforms && !visible)) write(batch);
  if (!due_.empty()) {
    if (batch) batch->flush();  // the calls may look at the pose
    fireEvents();
  }
}

// Adds to due_ the events passed between two normalised times. The entries point into the clip, so
// they are valid only while its definition lives.
void Animator::collectEvents(const State& s, double from, double to) {
  // A step that stands still or runs backwards passes no events.
  if (!(to > from)) return;
  const double length = s.clip->length;
  for (const ClipEvent& e : s.clip->events) {
    const double at = length > 0 ? e.time / length : 0;
    // A looping state passes each event once per pass (once per step even if a step spans more).
    const bool passed = s.loop
                            ? std::floor(to - at + eventSlack) > std::floor(from - at + eventSlack)
                            : from < at - eventSlack && at - eventSlack <= to;
    if (passed) due_.push_back(&e);
  }
}

void Animator::fireEvents() {
  // The calls may swap the definition or play other states: keep what they refer to alive and
  // work from a copy of the list.
  const auto keep = definition_;
  const std::vector<const ClipEvent*> due = due_;
  due_.clear();
  for (const ClipEvent* e : due) {
    if (!activeAndEnabled()) return;  // a call switched this animator or its object off
    // An event without an argument is sent with a null one. The result is zero when nothing on the
    // object took the message.
    const int ran =
        object().sendMessage(e->operation, e->argument.missing() ? nullptr : &e->argument);
    if (ran == 0)
      warnOnce("animation event \"" + e->operation + "\": no component of " + object().name() +
               " has it");
  }
}

// All conditions must hold, so a transition without any is always let through here.
bool Animator::conditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const Values& v = values_[c.parameter];
    const bool isInt = definition_->parameters[c.parameter].type == ParameterType::Int;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::Greater:
        // An int parameter keeps its value in its own field, so the type decides which one is
        // compared with the float threshold.
        ok = isInt ? v.i > c.threshold : v.f > c.threshold;
        break;
      case ConditionMode::Less:
        ok = isInt ? v.i < c.threshold : v.f < c.threshold;
        break;
      case ConditionMode::Equals:
        // The threshold is a float and is cut to a whole number before comparing.
        ok = v.i == static_cast<int>(c.threshold);
        break;
      case ConditionMode::NotEquals:
        ok = v.i != static_cast<int>(c.threshold);
        break;
      case ConditionMode::If:
        ok = v.b;
        break;
      case ConditionMode::IfNot:
        ok = !v.b;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Advances the incoming state and the fade's own clock; step() has already advanced the outgoing
// one.
void Animator::stepCrossFade(const Layer& layer, LayerPlayback& p, double seconds) {
  // A cross-fade runs to its end; transitions are not taken meanwhile.
  const State& next = layer.states[p.next];
  const double from = p.nextEntered ? p.nextNormalized - 2 * eventSlack : p.nextNormalized;
  p.nextNormalized += seconds * next.speed / next.length();
  if (hasEvents(next)) collectEvents(next, from, p.nextNormalized);
  p.nextEntered = false;
  // The fade is timed in seconds, whatever the speed of the states, and the absolute value lets it
  // finish when time runs backwards. A fade of 0.25 s in steps of 0.1 s ends in the third step.
  p.elapsed += std::abs(seconds);
  if (p.elapsed >= p.duration) {
    p.state = p.next;
    // The incoming state goes on from the time it reached during the fade, not from its start.
    p.normalized = p.previous = p.nextNormalized;
    p.next = -1;
  }
}

// The order in the definition is the priority: the first transition that passes all tests is
// taken, at most one per layer and step. Exit times are tested against the range step() has just
// covered, so it has to run after the time has moved.
void Animator::takeTransition(const Layer& layer, LayerPlayback& p) {
  const State& current = layer.states[p.state];
  for (const Transition& t : layer.transitions) {
    if (t.from != Transition::anyState && t.from != p.state) continue;
    // Without this, an any-state transition on a bool that stays true would enter its own target
    // again in each step.
    if (t.from == Transition::anyState && t.to == p.state && !t.canTransitionToSelf) continue;
    if (t.exitTime && !exitReached(p.previous, p.normalized, *t.exitTime, current.loop)) continue;
    if (!conditionsHold(t)) continue;
    // The triggers that let it through are used up; others stay set.
    for (const Condition& c : t.conditions)
      if (definition_->parameters[c.parameter].type == ParameterType::Trigger)
        values_[c.parameter].b = false;
    if (t.duration <= 0) {
      p.state = t.to;
      p.normalized = p.previous = t.offset;
      p.entered = true;
    } else {
      p.next = t.to;
      p.nextNormalized = t.offset;
      p.nextEntered = true;
      p.elapsed = 0;
      p.duration = t.duration;
    }
    return;
  }
}

// Pairs each curve of a base layer state with its bound target for the direct path in write(). The
// state is noted even if it has no clip, so an empty list is not rebuilt each frame.
void Animator::makeChannels(int state) {
  channelsState_ = state;
  channels_.clear();
  const State& s = definition_->layers[0].states[state];
  if (!s.clip) return;
  for (std::size_t c = 0; c < s.clip->curves.size(); ++c) {
    BoundTarget& target = targets_[s.curveBinding[c]];
    channels_.push_back({&s.clip->curves[c], target.transform(), &target, 0});
  }
}

// Samples a state into the layer's values, by binding index. layerHas_ gets bit 1 from the current
// state and bit 2 from the incoming one: 1 means only the outgoing state keys the binding, 2 only
// the incoming one, and 3 both.
void Animator::sampleState(const State& state, double normalized, float weight, bool blendOver) {
  if (!state.clip) return;
  const double at = clipTime(state, normalized);
  const auto& curves = state.clip->curves;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const int b = state.curveBinding[c];
    const Sample s = curves[c].sample(at);
    if (!blendOver) {
      layerValue_[b] = s;
      layerHas_[b] |= 1;
      continue;
    }
    // The incoming state fades in from the outgoing value. If the outgoing state has no key there,
    // the start is the result of the layers below, then the target's present value, and failing
    // both the sample itself, which makes the fade constant.
    Sample from = layerValue_[b];
    if (!(layerHas_[b] & 1)) {
      if (hasAccumulated_[b])
        from = accumulated_[b];
      else if (!targets_[b].read(from))
        from = s;
    }
    layerValue_[b] = mix(from, s, weight, curves[c].target.kind, curves[c].target.property);
    layerHas_[b] |= 2;
  }
}

// Mixes the layers from the base up into accumulated_, each over the result so far, and writes the
// outcome at the end. Needs current bindings, and a flushed batch because it reads present values
// from the targets.
void Animator::writeBlended() {
  const auto& keys = definition_->bindings;
  const std::size_t n = keys.size();
  std::fill(hasAccumulated_.begin(), hasAccumulated_.end(), 0);
  for (int l = 0; l < layerCount(); ++l) {
    const Layer& layer = definition_->layers[l];
    // The base layer counts in full, whatever weight its definition gives.
    const float weight = l == 0 ? 1.0f : layer.weight;
    if (weight <= 0) continue;
    std::fill(layerHas_.begin(), layerHas_.end(), 0);
    const LayerPlayback& p = layers_[l];
    sampleState(layer.states[p.state], p.normalized, 1, false);
    if (p.next >= 0) {
      // The share of the incoming state: 0.1 s into a fade of 0.4 s gives 0.25. A fade without
      // duration counts as complete, which also avoids dividing by zero.
      const float blend =
          p.duration > 0 ? static_cast<float>(std::min(1.0, p.elapsed / p.duration)) : 1.0f;
      sampleState(layer.states[p.next], p.nextNormalized, blend, true);
      // What only the outgoing state keys fades towards the value beneath it.
      for (std::size_t b = 0; b < n; ++b) {
        if (layerHas_[b] != 1) continue;
        Sample beneath = layerValue_[b];
        if (hasAccumulated_[b])
          beneath = accumulated_[b];
        else
          targets_[b].read(beneath);
        layerValue_[b] = mix(layerValue_[b], beneath, blend, keys[b].kind, keys[b].property);
      }
    }
    for (std::size_t b = 0; b < n; ++b) {
      if (!layerHas_[b]) continue;
      // No lower layer has keyed this binding, so a partial weight mixes with the value the target
      // has now. At full weight the layer's value is taken as it is.
      if (!hasAccumulated_[b] && weight < 1) {
        Sample beneath = layerValue_[b];
        targets_[b].read(beneath);
        accumulated_[b] = mix(beneath, layerValue_[b], weight, keys[b].kind, keys[b].property);
      } else if (hasAccumulated_[b]) {
        accumulated_[b] =
            mix(accumulated_[b], layerValue_[b], weight, keys[b].kind, keys[b].property);
      } else {
        accumulated_[b] = layerValue_[b];
      }
      hasAccumulated_[b] = 1;
    }
  }

  // Root motion: the base layer's current state moves the object by the change of its own keyed
  // position and rotation, passes of a looping state included.
  if (applyRootMotion) {
    LayerPlayback& p = layers_[0];
    const State& s = definition_->layers[0].states[p.state];
    // Drops the absolute position and rotation of the object itself, so that the final loop does
    // not overwrite the motion added here.
    for (std::size_t b = 0; b < n; ++b)
      if (keys[b].path.empty() &&
          (keys[b].property == Property::Position || keys[b].property == Property::Rotation))
        hasAccumulated_[b] = 0;
    if (s.clip) {
      // Counts the loop ends crossed in this step: from 0.9 to 1.1 it is 1.
      const double cycles = s.loop ? std::floor(p.normalized) - std::floor(p.previous) : 0;
      for (std::size_t c = 0; c < s.clip->curves.size(); ++c) {
        const Curve& curve = s.clip->curves[c];
        if (!curve.target.path.empty() || (curve.target.property != Property::Position &&
                                           curve.target.property != Property::Rotation))
          continue;
        BoundTarget& target = targets_[s.curveBinding[c]];
        Sample now{};
        if (!target.read(now)) continue;
        const Sample a = curve.sample(clipTime(s, p.previous));
        const Sample z = curve.sample(clipTime(s, p.normalized));
        const Sample first = curve.sample(0);
        const Sample last = curve.sample(s.clip->length);
        // Adds the change within the clip plus one full clip's change for each loop end. If x runs
        // evenly from 0 to 10, a step from 0.9 to 1.1 samples 9 and then 1: -8 + 1 * 10 moves the
        // object by 2.
        for (int i = 0; i < 3; ++i)
          now[i] += (z[i] - a[i]) + static_cast<float>(cycles) * (last[i] - first[i]);
        target.write(now);
      }
    }
  }
  // Mixed values are written only after all layers are done, so the reads during mixing do not see
  // results of this same pass.
  for (std::size_t b = 0; b < n; ++b)
    if (hasAccumulated_[b]) targets_[b].write(accumulated_[b]);
}

}  // namespace engine::anim

namespace {

using engine::anim::Animator;

// Runs during static initialisation. The enums are registered under names that differ from their
// C++ ones, so data has to use the registered names.
const bool registered = [] {
  using namespace engine::anim;
  engine::reflect::Enum<CullingMode>("AnimatorCullingMode")
      .module("engine")
      .value("AlwaysAnimate", CullingMode::AlwaysAnimate)
      .value("CullUpdateTransforms", CullingMode::CullUpdateTransforms)
      .value("CullCompletely", CullingMode::CullCompletely);
  engine::reflect::Enum<UpdateMode>("AnimatorUpdateMode")
      .module("engine")
      .value("Normal", UpdateMode::Normal)
      .value("UnscaledTime", UpdateMode::UnscaledTime);
  // Unlike Animator::definition(name), the property setter throws when loading fails, before the
  // animator is touched. The explicit parameter type on SetTrigger and ResetTrigger picks the
  // overload that takes a name rather than a hash.
  engine::reflect::Class<Animator>("Animator")
      .module("engine")
      .base<engine::Behaviour>()
      .property(
          "definition", &Animator::definition,
          [](Animator& a, std::string name) {
            // Scene data learns of a bad name as a load error naming this field.
            if (name.empty()) {
              a.runtimeDefinition(nullptr);
              return;
            }
            std::shared_ptr<const StateMachineDefinition> loaded;
            std::string error;
            if (!loadDefinition(a, name, loaded, error)) throw engine::reflect::Error(error);
            a.runtimeDefinition(std::move(loaded));
          })
      .field("speed", &Animator::speed)
      .field("cullingMode", &Animator::cullingMode)
      .field("updateMode", &Animator::updateMode)
      .field("applyRootMotion", &Animator::applyRootMotion)
      .field("visible", &Animator::visible)
      .method("Play", &Animator::playState)
      .method<const std::string&>("SetTrigger", &Animator::SetTrigger)
      .method<const std::string&>("ResetTrigger", &Animator::ResetTrigger);
  return true;
}();

}  // namespace

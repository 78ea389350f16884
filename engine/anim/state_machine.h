// State-machine definitions: parameters, layers, states and the transitions between them.
//
// A definition is immutable once read and shared by every animator that uses it; animators hold
// their own parameter values and playback. Indices in a definition (states, parameters,
// bindings) are stable for its lifetime.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/clip.h"

namespace engine::anim {

struct Parameter {
  std::string name;
  int hash = 0;  // stringToHash(name)
  ParameterType type = ParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { Greater, Less, Equals, NotEquals, If, IfNot };

struct Condition {
  int parameter = 0;  // index into the definition's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;  // greater, less, equals, not-equals
};

struct Transition {
  static constexpr int anyState = -1;
  int from = anyState;  // a state index of the layer, or anyState
  int to = 0;
  std::vector<Condition> conditions;  // all must hold
  // Normalised time of `from` at which the transition may fire. Below 1 on a looping state it
  // may fire once per loop, each time that point is passed; otherwise any time after it.
  std::optional<double> exitTime;
  double duration = 0;  // seconds of cross-fade (animator time)
  double offset = 0;    // normalised time at which `to` starts
  // Any-state transitions only: may restart the state that is already current.
  bool canTransitionToSelf = false;
};

struct State {
  std::string name;
  int nameHash = 0;                  // stringToHash(name)
  int fullPathHash = 0;              // stringToHash(layer name + "." + name)
  std::shared_ptr<const Clip> clip;  // may be empty: the state then keys nothing
  double speed = 1;
  bool loop = false;
  std::vector<int> curveBinding;  // per curve of `clip`: index into the definition's bindings

  // Seconds of one pass; a state with no clip, or an empty one, counts one second so that its
  // normalised time still advances and exit times work.
  double length() const { return clip && clip->length > 0 ? clip->length : 1.0; }
};

struct Layer {
  std::string name;
  float weight = 1;  // the first layer always counts fully
  std::vector<State> states;
  int defaultState = 0;
  std::vector<Transition> transitions;  // any-state ones are tried first, each group in order
};

struct StateMachineDefinition {
  std::string name;
  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  std::vector<BindingKey> bindings;  // every distinct place that some state's clip keys

  int parameterIndex(const std::string& name) const;
  int parameterIndexByHash(int hash) const;
  // A state of `layer` by name, name hash or full-path hash; -1 when there is none.
  int stateIndex(int layer, const std::string& name) const;
  int stateIndexByHash(int layer, int hash) const;
};

}  // namespace engine::anim

/*
 * Turns a state machine's JSON into a StateMachineDefinition in which names are resolved to
 * indices, and answers lookups by name or hash on the result. Reading goes strictly downwards:
 * parameters first, then for each layer its states, its default state and its transitions, because
 * each later part refers to earlier ones by index. Clips keyed by the states add their targets to
 * one binding list shared by the whole machine. Any problem throws from the Reader, so the partly
 * filled definition is dropped and never returned.
 */
#include "engine/anim/state_machine.h"

#include "engine/anim/definition_reader.h"

namespace engine::anim {

// Returns -1 when there is no such parameter. The reader below also uses this while the list is
// still growing, to find duplicates and to resolve conditions.
int StateMachineDefinition::parameterIndex(const std::string& n) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

int StateMachineDefinition::parameterIndexByHash(int hash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// An out-of-range layer gives -1 just like an unknown name, so callers need not check the layer
// first.
int StateMachineDefinition::stateIndex(int layer, const std::string& n) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[layer].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Accepts the hash of the bare name or of the name with its layer, such as "Idle" or "Base
// Layer.Idle". If several states match, the first in file order wins.
int StateMachineDefinition::stateIndexByHash(int layer, int hash) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[layer].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

namespace {

std::vector<std::string> names(const std::vector<State>& states) {
  std::vector<std::string> out;
  for (auto& s : states) out.push_back(s.name);
  return out;
}

// Resolves against the states read so far, so it may be called only once the layer's state list is
// complete. There is no return at the end because fail does not come back.
int stateByName(const Reader& r, const Layer& layer, const std::string& n,
                const std::string& place) {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == n) return static_cast<int>(i);
  r.fail(place, "layer \"" + layer.name + "\" has no state \"" + n + "\"" +
                    Reader::suggestion(n, names(layer.states)));
}

// Needs the complete parameter list in `def`, since the condition stores an index into it and the
// parameter's type decides which modes are allowed. For example, mode "greater" with value 0.5 on
// a float parameter gives a threshold of 0.5, while "equals" on the same parameter is refused.
Condition readCondition(const Reader& r, const Reader::Json& j, const std::string& place,
                        const StateMachineDefinition& def) {
  r.object(j, place);
  r.onlyKnown(j, place, {"parameter", "mode", "value"});
  Condition c;
  const std::string p = r.text(j, "parameter", place);
  c.parameter = def.parameterIndex(p);
  if (c.parameter < 0) {
    std::vector<std::string> known;
    for (auto& prm : def.parameters) known.push_back(prm.name);
    r.fail(Reader::at(place, "parameter"),
           "unknown parameter \"" + p + "\"" + Reader::suggestion(p, known));
  }
  const ParameterType type = def.parameters[c.parameter].type;
  static const std::vector<std::string> modes{"greater",   "less", "equals",
                                              "notEquals", "if",   "ifNot"};
  const std::string mode = r.text(j, "mode", place);
  const std::string modeAt = Reader::at(place, "mode");
  if (mode == "greater")
    c.mode = ConditionMode::Greater;
  else if (mode == "less")
    c.mode = ConditionMode::Less;
  else if (mode == "equals")
    c.mode = ConditionMode::Equals;
  else if (mode == "notEquals")
    c.mode = ConditionMode::NotEquals;
  else if (mode == "if")
    c.mode = ConditionMode::If;
  else if (mode == "ifNot")
    c.mode = ConditionMode::IfNot;
  else
    r.fail(modeAt, "unknown mode \"" + mode + "\"" + Reader::suggestion(mode, modes));
  const bool compares = c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less;
  const bool equality = c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEquals;
  // Floats take only the ordering tests, ints take ordering and equality, bools take "if" and
  // "ifNot", and triggers take "if" alone.
  switch (type) {
    case ParameterType::Float:
      if (!compares) r.fail(modeAt, "a float parameter is tested with \"greater\" or \"less\"");
      break;
    case ParameterType::Int:
      if (!compares && !equality)
        r.fail(
            modeAt,
            "an int parameter is tested with \"greater\", \"less\", \"equals\" or \"notEquals\"");
      break;
    case ParameterType::Bool:
      if (compares || equality)
        r.fail(modeAt, "a bool parameter is tested with \"if\" or \"ifNot\"");
      break;
    case ParameterType::Trigger:
      if (c.mode != ConditionMode::If) r.fail(modeAt, "a trigger is tested with \"if\"");
      break;
  }
  // The four comparing modes must have a number in "value", as no fallback is passed. For "if" and
  // "ifNot" the mere presence of the member is an error, even when it is null.
  if (compares || equality) {
    c.threshold = static_cast<float>(r.number(j, "value", place));
  } else if (r.member(j, "value")) {
    r.fail(Reader::at(place, "value"), "\"" + mode + "\" takes no value");
  }
  return c;
}

}  // namespace

std::shared_ptr<const StateMachineDefinition> readStateMachine(const Reader& r,
                                                               const Reader::Json& j,
                                                               const std::string& name,
                                                               const ClipSource& clips) {
  r.object(j, "");
  r.onlyKnown(j, "", {"kind", "parameters", "layers"});
  // Held locally and mutable while it is filled; callers receive it as a pointer to const.
  auto def = std::make_shared<StateMachineDefinition>();
  def->name = name;

  if (const auto* params = r.member(j, "parameters")) {
    r.array(*params, "parameters");
    for (std::size_t i = 0; i < params->size(); ++i) {
      const std::string at = Reader::at("parameters", i);
      const auto& p = r.object((*params)[i], at);
      r.onlyKnown(p, at, {"name", "type", "default"});
      Parameter prm;
      prm.name = r.text(p, "name", at);
      if (prm.name.empty()) r.fail(Reader::at(at, "name"), "a parameter needs a name");
      // Runs before the new parameter is added, so a match can only be an earlier one.
      if (def->parameterIndex(prm.name) >= 0)
        r.fail(Reader::at(at, "name"), "a second parameter named \"" + prm.name + "\"");
      prm.hash = stringToHash(prm.name);
      static const std::vector<std::string> types{"float", "int", "bool", "trigger"};
      const std::string type = r.text(p, "type", at);
      if (type == "float") {
        prm.type = ParameterType::Float;
        prm.defaultFloat = static_cast<float>(r.number(p, "default", at, 0.0));
      } else if (type == "int") {
        prm.type = ParameterType::Int;
        const double d = r.number(p, "default", at, 0.0);
        if (d != static_cast<double>(static_cast<int>(d)))
          r.fail(Reader::at(at, "default"), "expected a whole number");
        prm.defaultInt = static_cast<int>(d);
      } else if (type == "bool") {
        prm.type = ParameterType::Bool;
        prm.defaultBool = r.flag(p, "default", at, false);
      } else if (type == "trigger") {
        prm.type = ParameterType::Trigger;
        // Tests for presence, so even "default": null is refused for a trigger.
        if (r.member(p, "default"))
          r.fail(Reader::at(at, "default"), "a trigger has no default: it starts unset");
      } else {
        r.fail(Reader::at(at, "type"),
               "unknown parameter type \"" + type + "\"" + Reader::suggestion(type, types));
      }
      def->parameters.push_back(std::move(prm));
    }
  }

  const auto& layers = r.array(r.required(j, "layers", ""), "layers");
  if (layers.empty()) r.fail("layers", "a state machine needs at least one layer");
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const std::string at = Reader::at("layers", li);
    const auto& l = r.object(layers[li], at);
    r.onlyKnown(l, at, {"name", "weight", "default", "states", "transitions"});
    Layer layer;
    // Unnamed layers get a name from their position: "Base Layer" for index 0, "Layer 1" for index
    // 1. These defaults take part in the duplicate check below, so calling the first layer "Layer
    // 1" clashes with an unnamed second one.
    layer.name =
        r.text(l, "name", at, li == 0 ? std::string("Base Layer") : "Layer " + std::to_string(li));
    for (auto& other : def->layers)
      if (other.name == layer.name)
        r.fail(Reader::at(at, "name"), "a second layer named \"" + layer.name + "\"");
    layer.weight = static_cast<float>(r.number(l, "weight", at, 1.0));
    if (layer.weight < 0 || layer.weight > 1)
      r.fail(Reader::at(at, "weight"), "a layer's weight is between 0 and 1");

    const std::string statesAt = Reader::at(at, "states");
    const auto& states = r.array(r.required(l, "states", at), statesAt);
    if (states.empty()) r.fail(statesAt, "a layer needs at least one state");
    for (std::size_t si = 0; si < states.size(); ++si) {
      const std::string sAt = Reader::at(statesAt, si);
      const auto& s = r.object(states[si], sAt);
      r.onlyKnown(s, sAt, {"name", "clip", "speed", "loop"});
      State state;
      state.name = r.text(s, "name", sAt);
      // The "*" is reserved because a transition's "from" uses it for any state; a state of that
      // name could not be told apart there.
      if (state.name.empty() || state.name == "*")
        r.fail(Reader::at(sAt, "name"), "a state needs a name other than \"*\"");
      for (auto& other : layer.states)
        if (other.name == state.name)
          r.fail(Reader::at(sAt, "name"), "a second state named \"" + state.name + "\"");
      state.nameHash = stringToHash(state.name);
      // The layer's name is part of this hash, so renaming a layer changes the full-path hashes of
      // all its states.
      state.fullPathHash = stringToHash(layer.name + "." + state.name);
      state.speed = r.number(s, "speed", sAt, 1.0);
      // A clip may be a file name, loaded through the callback, or an object written in place. An
      // absent or null member leaves the state without a clip, which is allowed.
      if (const auto* c = r.member(s, "clip")) {
        const std::string cAt = Reader::at(sAt, "clip");
        if (c->is_string()) {
          std::string error;
          state.clip = clips(c->get<std::string>(), error);
          // The callback's error already names the clip's file, so the message shows both places:
          // the state that asked and the problem in the clip.
          if (!state.clip) r.fail(cAt, error);
        } else if (c->is_object()) {
          // A clip written in place has no file name, so it is named after its owner: state "Open"
          // in machine "door" gives "door/Open".
          state.clip = readClip(r, *c, cAt, name + "/" + state.name);
        } else if (!c->is_null()) {
          r.fail(cAt, "expected the name of a clip file or a clip object");
        }
      }
      // The state's own "loop" wins, then the clip's setting, then false when there is no clip.
      // This must follow the loading of the clip.
      state.loop = r.flag(s, "loop", sAt, state.clip ? state.clip->loop : false);
      if (state.clip) {
        // Maps each curve to a slot in the machine-wide binding list, so that curveBinding[i]
        // belongs to curves[i]. If one clip keys targets A and B and the next keys B and C, the
        // list becomes A, B, C and the states get 0, 1 and 1, 2. Reordering either list afterwards
        // would break this link.
        for (auto& curve : state.clip->curves) {
          int index = -1;
          for (std::size_t b = 0; b < def->bindings.size() && index < 0; ++b)
            if (def->bindings[b] == curve.target) index = static_cast<int>(b);
          if (index < 0) {
            // No binding is fully equal here, so one that agrees in path, property, component and
            // member must differ in its value kind. That is refused, which keeps a target from
            // taking two slots.
            for (auto& b : def->bindings)
              if (b.path == curve.target.path && b.property == curve.target.property &&
                  b.component == curve.target.component && b.member == curve.target.member)
                r.fail(sAt, "clips key " + curve.target.describe() + " with different value kinds");
            // Taken before the push, when the size is still the index the new binding will get.
            index = static_cast<int>(def->bindings.size());
            def->bindings.push_back(curve.target);
          }
          state.curveBinding.push_back(index);
        }
      }
      layer.states.push_back(std::move(state));
    }
    // Read after the states, so that it can name any of them. When absent, defaultState keeps the
    // value a new Layer starts with.
    if (const auto* d = r.member(l, "default")) {
      if (!d->is_string()) r.fail(Reader::at(at, "default"), "expected a state name");
      layer.defaultState = stateByName(r, layer, d->get<std::string>(), Reader::at(at, "default"));
    }

    // Also read after the states, so a transition may lead to a state that stands later in the
    // list.
    if (const auto* ts = r.member(l, "transitions")) {
      const std::string tsAt = Reader::at(at, "transitions");
      r.array(*ts, tsAt);
      // Transitions are gathered in two groups and joined after the loop, with those from any
      // state in front.
      std::vector<Transition> fromAny, fromState;
      for (std::size_t ti = 0; ti < ts->size(); ++ti) {
        const std::string tAt = Reader::at(tsAt, ti);
        const auto& t = r.object((*ts)[ti], tAt);
        r.onlyKnown(
            t, tAt,
            {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        Transition tr;
        const std::string from = r.text(t, "from", tAt);
        tr.from = from == "*" ? Transition::anyState
                              : stateByName(r, layer, from, Reader::at(tAt, "from"));
        tr.to = stateByName(r, layer, r.text(t, "to", tAt), Reader::at(tAt, "to"));
        // A null exit time counts as none. It has to be sorted out here because number() would
        // reject null as a wrong type.
        if (const auto* e = r.member(t, "exitTime"); e && !e->is_null()) {
          tr.exitTime = r.number(t, "exitTime", tAt);
          if (*tr.exitTime < 0) r.fail(Reader::at(tAt, "exitTime"), "an exit time is 0 or more");
        }
        tr.duration = r.number(t, "duration", tAt, 0.0);
        if (tr.duration < 0) r.fail(Reader::at(tAt, "duration"), "a duration is 0 or more");
        tr.offset = r.number(t, "offset", tAt, 0.0);
        tr.canTransitionToSelf = r.flag(t, "canTransitionToSelf", tAt, false);
        if (tr.canTransitionToSelf && tr.from != Transition::anyState)
          r.fail(Reader::at(tAt, "canTransitionToSelf"),
                 "only transitions from \"*\" (any state) take this");
        // An empty list is accepted here, but the check that follows then demands an exit time.
        if (const auto* cs = r.member(t, "conditions")) {
          const std::string csAt = Reader::at(tAt, "conditions");
          r.array(*cs, csAt);
          for (std::size_t ci = 0; ci < cs->size(); ++ci)
            tr.conditions.push_back(readCondition(r, (*cs)[ci], Reader::at(csAt, ci), *def));
        }
        // Without either it would fire in every frame.
        if (tr.conditions.empty() && !tr.exitTime)
          r.fail(tAt, "a transition needs conditions or an exit time");
        (tr.from == Transition::anyState ? fromAny : fromState).push_back(std::move(tr));
      }
      // File order is kept within each group. For example, Idle to Walk, "*" to Hit, Walk to Idle
      // is stored as "*" to Hit, Idle to Walk, Walk to Idle. An index into this list is therefore
      // not the index in the file.
      layer.transitions = std::move(fromAny);
      layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
    }
    // Added only once complete, so the duplicate check on layer names compares against earlier
    // layers alone.
    def->layers.push_back(std::move(layer));
  }
  return def;
}

}  // namespace engine::anim

// An input action: a named value or button driven by one or more bound controls, with phases,
// subscribers, and per-frame polling.
//
// Actions update once per frame at the action step of the engine they are enabled on
// (ActionSystem, which says which engine that is), after its devices; polling answers for that
// engine's current frame. A disabled action reads zero and not pressed, and notifies nobody.
//
// Types:
//  - Value: follows its control. Started and performed together when the control leaves rest,
//    performed again on every change of value, canceled when it returns to rest.
//  - Button: started when the control is actuated, performed when it passes the press point
//    (0.5), canceled when it is released.
// A binding's Hold interaction replaces that: started at the press point, performed once after
// the hold duration (0.4 s unscaled by default), canceled when released, early or not.
//
// IsPressed and WasPressed/ReleasedThisFrame follow the control against the press point,
// whatever the interaction. A press and release within one device update still counts as a
// press (and a release) in that frame.
//
// Initial-state check (value actions): when enabled, the action takes its control's state at
// once, so an already deflected stick is read (and performed) in the frame of enabling. Without
// it, a control that is already actuated when the action is enabled is ignored until it changes.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/action_binding.h"
#include "engine/input/action_event.h"
#include "engine/input/control_path.h"

namespace engine::input {

class ActionMap;
class ActionSystem;
class Devices;

class InputAction {
 public:
  enum class Type { Value, Button };
  using CallbackContext = input::CallbackContext;
  static constexpr float pressPoint = 0.5f;
  // Below this share of the press point a pressed control counts as released.
  static constexpr float releaseShare = 0.75f;

  // `expectedControlType` is "Vector2", "Axis", "Button" or "" (Button actions read float; an
  // untyped value action takes the kind of its first binding's control).
  InputAction(std::string name, Type type, std::string expectedControlType = "", bool initialStateCheck = false,
              std::string id = "");
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  Type type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  bool initialStateCheck() const { return initialStateCheck_; }
  ControlKind valueKind() const { return valueKind_; }
  ActionMap* actionMap() const { return map_; }

  // Adds a binding; throws std::invalid_argument when its path names no control, its control
  // does not fit the action's value, or its interaction is unknown. Not while enabled. A
  // composite's parts are added after its head, each to the composite added last; bindings()
  // lists the heads.
  void addBinding(const InputBinding& binding);
  const std::vector<InputBinding>& bindings() const { return bindingData_; }
  // Whether binding i takes part now (asset's binding mask and device restriction).
  bool bindingActive(std::size_t i) const { return bindings_[i].active; }

  // Enables the action on the action system of the engine at work (see ActionSystem). With no
  // engine at work, or one without input, it is enabled but reads nothing (logged).
  void enable();
  void disable();
  bool enabled() const { return phase_ != ActionPhase::Disabled; }
  ActionPhase phase() const { return phase_; }
  bool inProgress() const { return phase_ == ActionPhase::Started || phase_ == ActionPhase::Performed; }

  ActionEvent started;
  ActionEvent performed;
  ActionEvent canceled;

  // ---- polling (this frame) -----------------------------------------------------------------
  // float for button and axis actions, glm::vec2 for two-axis ones; the other type throws.
  template <class T>
  T ReadValue() const;
  bool IsPressed() const { return enabled() && pressed_; }
  bool WasPressedThisFrame() const;
  bool WasReleasedThisFrame() const;
  bool WasPerformedThisFrame() const;
  // The canonical path of the control that drives the action now, or "" when none does.
  std::string activeControl() const;

  // ---- driven by the action system ----------------------------------------------------------
  void update(const Devices& devices, double now, long long frame);
  // Re-applies the owning asset's binding mask and device restriction.
  void refreshBindings();

 private:
  friend class ActionMap;
  struct Binding {
    BoundControl control;
    Interaction interaction;
    std::string path;  // canonical
    bool active = true;
  };
  struct Sample {
    float actuation = 0;
    glm::vec2 value{0, 0};
  };

  Sample read(const Devices& devices, int& best) const;
  void process(const Sample& s, int binding, double now, long long frame);
  void processPlain(const Sample& s, double now, long long frame);
  void processHold(const Sample& s, const Interaction& hold, double now, long long frame);
  void notify(ActionEvent& event, ActionPhase phase, glm::vec2 value, double now);
  long long currentFrame() const;
  void toWaiting();
  void resetState();
  glm::vec2 outward(const Sample& s) const;

  std::string name_;
  std::string id_;
  Type type_;
  std::string expectedControlType_;
  bool initialStateCheck_;
  ControlKind valueKind_ = ControlKind::Button;
  ActionMap* map_ = nullptr;
  ActionSystem* system_ = nullptr;  // while enabled: the system that runs it, if any
  std::vector<InputBinding> bindingData_;
  std::vector<Binding> bindings_;

  ActionPhase phase_ = ActionPhase::Disabled;
  glm::vec2 value_{0, 0};
  int driver_ = -1;  // the binding that drives the action now
  bool pressed_ = false;
  bool waitForChange_ = false;
  Sample baseline_;
  double startTime_ = 0;
  long long pressedFrame_ = -1;
  long long releasedFrame_ = -1;
  long long performedFrame_ = -1;
};

}  // namespace engine::input

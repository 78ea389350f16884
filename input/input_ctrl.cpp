#include "input/input_ctrl.h"

#include <algorithm>
#include <stdexcept>

namespace {

using engine::input::ActionEvent;
using engine::input::CallbackContext;
using engine::input::InputAction;

// The asset: one map "Player"; each action has exactly one binding. Identifiers are fixed so that
// lookups by id are stable from run to run.
constexpr std::string_view definitionText = R"json({
  "name": "InputCtrl",
  "maps": [
    {
      "name": "Player",
      "id": "5b0c8d1e-3f4a-4c2b-9e61-7a8d2f10c301",
      "actions": [
        { "name": "Move", "type": "Value", "id": "0f6e2a47-1c3b-4d85-a0e9-51b7c2d48e11",
          "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true },
        { "name": "Rotate", "type": "Value", "id": "8a41d3c2-7e59-4b10-96f3-2c5e8b7a9d12",
          "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true },
        { "name": "F", "type": "Button", "id": "c7d2e913-5a84-4f6b-b1c0-3e9f4a6d2b13",
          "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
        { "name": "Space", "type": "Button", "id": "2e9b5f70-8d16-4a3c-85e4-6f1a7c3b0e14",
          "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
        { "name": "Dash", "type": "Button", "id": "94f1c6a8-2b7d-4e05-a3d9-8c4b1e5f7a15",
          "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
        { "name": "Pause", "type": "Button", "id": "d3a86b2f-6c41-4f97-8e2a-0b5d9c1e4f16",
          "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
        { "name": "R", "type": "Button", "id": "61c4e0b9-3f28-4d7a-b6e5-9a2c8d4f1b17",
          "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false }
      ],
      "bindings": [
        { "name": "", "id": "a1b2c3d4-0001-4e5f-8a9b-0c1d2e3f4a21", "path": "<Gamepad>/leftStick",
          "interactions": "", "processors": "", "groups": "", "action": "Move",
          "isComposite": false, "isPartOfComposite": false },
        { "name": "", "id": "a1b2c3d4-0002-4e5f-8a9b-0c1d2e3f4a22", "path": "<Mouse>/delta",
          "interactions": "", "processors": "", "groups": "", "action": "Rotate",
          "isComposite": false, "isPartOfComposite": false },
        { "name": "", "id": "a1b2c3d4-0003-4e5f-8a9b-0c1d2e3f4a23", "path": "<Keyboard>/f",
          "interactions": "Hold", "processors": "", "groups": "", "action": "F",
          "isComposite": false, "isPartOfComposite": false },
        { "name": "", "id": "a1b2c3d4-0004-4e5f-8a9b-0c1d2e3f4a24", "path": "<Keyboard>/space",
          "interactions": "", "processors": "", "groups": "", "action": "Space",
          "isComposite": false, "isPartOfComposite": false },
        { "name": "", "id": "a1b2c3d4-0005-4e5f-8a9b-0c1d2e3f4a25", "path": "<Keyboard>/leftShift",
          "interactions": "", "processors": "", "groups": "", "action": "Dash",
          "isComposite": false, "isPartOfComposite": false },
        { "name": "", "id": "a1b2c3d4-0006-4e5f-8a9b-0c1d2e3f4a26", "path": "<Keyboard>/escape",
          "interactions": "", "processors": "", "groups": "", "action": "Pause",
          "isComposite": false, "isPartOfComposite": false },
        { "name": "", "id": "a1b2c3d4-0007-4e5f-8a9b-0c1d2e3f4a27", "path": "<Keyboard>/r",
          "interactions": "", "processors": "", "groups": "", "action": "R",
          "isComposite": false, "isPartOfComposite": false }
      ]
    }
  ],
  "controlSchemes": []
})json";

using Handler = void (InputCtrl::IPlayerActions::*)(const CallbackContext&);
constexpr Handler handlers[] = {
    &InputCtrl::IPlayerActions::OnMove,  &InputCtrl::IPlayerActions::OnRotate, &InputCtrl::IPlayerActions::OnF,
    &InputCtrl::IPlayerActions::OnSpace, &InputCtrl::IPlayerActions::OnDash,   &InputCtrl::IPlayerActions::OnPause,
    &InputCtrl::IPlayerActions::OnR,
};

}  // namespace

std::string_view InputCtrl::definition() { return definitionText; }

InputCtrl::InputCtrl() {
  asset_ = engine::input::ActionAsset::fromJson(definitionText);
  m_Player = asset_->findMap("Player", true);
  m_Player_Move = m_Player->findAction("Move", true);
  m_Player_Rotate = m_Player->findAction("Rotate", true);
  m_Player_F = m_Player->findAction("F", true);
  m_Player_Space = m_Player->findAction("Space", true);
  m_Player_Dash = m_Player->findAction("Dash", true);
  m_Player_Pause = m_Player->findAction("Pause", true);
  m_Player_R = m_Player->findAction("R", true);
}

InputCtrl::~InputCtrl() = default;

engine::input::ActionAsset& InputCtrl::asset() const {
  if (!asset_) throw std::logic_error("InputCtrl was disposed");
  return *asset_;
}

void InputCtrl::Dispose() {
  asset_.reset();
  m_PlayerActionsCallbackInterfaces.clear();
  m_Player = nullptr;
  m_Player_Move = m_Player_Rotate = m_Player_F = m_Player_Space = m_Player_Dash = m_Player_Pause = m_Player_R =
      nullptr;
}

InputAction& InputCtrl::action(InputAction* stored) const {
  if (!stored) throw std::logic_error("InputCtrl was disposed");
  return *stored;
}

InputAction& InputCtrl::PlayerActions::Move() const { return m_Wrapper->action(m_Wrapper->m_Player_Move); }
InputAction& InputCtrl::PlayerActions::Rotate() const { return m_Wrapper->action(m_Wrapper->m_Player_Rotate); }
InputAction& InputCtrl::PlayerActions::F() const { return m_Wrapper->action(m_Wrapper->m_Player_F); }
InputAction& InputCtrl::PlayerActions::Space() const { return m_Wrapper->action(m_Wrapper->m_Player_Space); }
InputAction& InputCtrl::PlayerActions::Dash() const { return m_Wrapper->action(m_Wrapper->m_Player_Dash); }
InputAction& InputCtrl::PlayerActions::Pause() const { return m_Wrapper->action(m_Wrapper->m_Player_Pause); }
InputAction& InputCtrl::PlayerActions::R() const { return m_Wrapper->action(m_Wrapper->m_Player_R); }

InputCtrl::ActionMap& InputCtrl::PlayerActions::Get() const {
  if (!m_Wrapper->m_Player) throw std::logic_error("InputCtrl was disposed");
  return *m_Wrapper->m_Player;
}

void InputCtrl::PlayerActions::AddCallbacks(IPlayerActions* instance) const {
  auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
  if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
  InputAction* actions[] = {&Move(), &Rotate(), &F(), &Space(), &Dash(), &Pause(), &R()};
  list.push_back(instance);
  for (int i = 0; i < 7; ++i) {
    auto handler = [instance, fn = handlers[i]](const CallbackContext& context) { (instance->*fn)(context); };
    for (ActionEvent* event : {&actions[i]->started, &actions[i]->performed, &actions[i]->canceled})
      event->add(handler, instance);
  }
}

void InputCtrl::PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
  InputAction* actions[] = {&Move(), &Rotate(), &F(), &Space(), &Dash(), &Pause(), &R()};
  for (InputAction* action : actions)
    for (ActionEvent* event : {&action->started, &action->performed, &action->canceled}) event->remove(instance);
}

void InputCtrl::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
  auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
  auto it = std::find(list.begin(), list.end(), instance);
  if (!instance || it == list.end()) return;
  list.erase(it);
  UnregisterCallbacks(instance);
}

void InputCtrl::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
  auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
  for (IPlayerActions* registered : list) UnregisterCallbacks(registered);
  list.clear();
  AddCallbacks(instance);
}

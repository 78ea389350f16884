/*
 * Builds an action asset from JSON text and hands out its map and actions through raw pointers
 * looked up once, at build time. The asset owns what those pointers refer to, so Dispose clears
 * them together with it, and the accessors then throw std::logic_error instead of following them.
 * Callback registration connects an interface's handlers to the actions' events, with the instance
 * pointer as the key by which they are removed again.
 */
#include "input/input_ctrl.h"

#include <algorithm>
#include <stdexcept>

namespace {

using engine::input::ActionEvent;
using engine::input::CallbackContext;
using engine::input::InputAction;

using Handler = void (InputCtrl::IPlayerActions::*)(const CallbackContext&);
// Paired by index with the actions array in AddCallbacks, so both must keep one order: index 4 is
// OnDash here and Dash() there. A swap would compile and call the wrong handler.
constexpr Handler handlers[] = {
    &InputCtrl::IPlayerActions::OnMove,  &InputCtrl::IPlayerActions::OnRotate, &InputCtrl::IPlayerActions::OnF,
    &InputCtrl::IPlayerActions::OnSpace, &InputCtrl::IPlayerActions::OnDash,   &InputCtrl::IPlayerActions::OnPause,
    &InputCtrl::IPlayerActions::OnR,
};

}  // namespace

std::string InputCtrl::readDefinition(const engine::Resources& resources) {
  if (!resources.exists(definitionFile))
    throw engine::input::ActionAssetError(std::string(definitionFile) +
                                          ": the input action definition is missing (no such file in \"" +
                                          resources.root() + "\")");
  auto text = resources.readFile(definitionFile);
  if (!text) throw engine::input::ActionAssetError(std::string(definitionFile) + ": the file cannot be read");
  return std::move(*text);
}

InputCtrl::InputCtrl(const engine::Resources& resources) {
  const std::string text = readDefinition(resources);
  // A missing map or action leaves build as std::out_of_range; catching std::exception turns that
  // and parse errors alike into one ActionAssetError naming the file.
  try {
    build(text);
  } catch (const std::exception& e) {
    asset_.reset();
    throw engine::input::ActionAssetError(std::string(definitionFile) + ": " + e.what());
  }
}

InputCtrl::InputCtrl(std::string_view definition) { build(definition); }

void InputCtrl::build(std::string_view definition) {
  asset_ = engine::input::ActionAsset::fromJson(definition);
  // Passing true makes a failed lookup throw, so after a successful build none of these pointers
  // is null and null can stand for "disposed".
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
  // Destroying the asset disables its actions, which can still notify registered instances, so
  // they must be alive at this point.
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
  // Fetched before the list changes: on a disposed wrapper Move() throws here and the instance is
  // not recorded as registered.
  InputAction* actions[] = {&Move(), &Rotate(), &F(), &Space(), &Dash(), &Pause(), &R()};
  list.push_back(instance);
  for (int i = 0; i < 7; ++i) {
    // Captures the instance and member pointer by value, since the subscription outlives this
    // loop. Each instance ends up with 21 subscriptions, seven actions times three events.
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
  // After Dispose the list is empty, so this returns before UnregisterCallbacks could throw.
  if (!instance || it == list.end()) return;
  list.erase(it);
  UnregisterCallbacks(instance);
}

void InputCtrl::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
  auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
  // Uses UnregisterCallbacks because RemoveCallbacks would erase from the list while this loop
  // walks it. With nullptr as the new instance, the list simply ends up empty.
  for (IPlayerActions* registered : list) UnregisterCallbacks(registered);
  list.clear();
  AddCallbacks(instance);
}

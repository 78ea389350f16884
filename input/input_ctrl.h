// The game's one source of player input: the action asset "InputCtrl" with its map "Player"
// (Move, Rotate, F, Space, Dash, Pause, R), built from the definition in the resource folder,
// input/InputCtrl.json (the format is described in engine/input/action_asset.h).
//
// Components poll the actions once per frame through Player(); callback interfaces can be
// registered through PlayerActions. The actions stay disabled until Enable() is called.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"
#include "engine/input/action_asset.h"

class InputCtrl {
 public:
  using InputAction = engine::input::InputAction;
  using ActionMap = engine::input::ActionMap;
  using CallbackContext = engine::input::CallbackContext;

  // One handler per action of "Player", in map order.
  class IPlayerActions {
   public:
    virtual ~IPlayerActions() = default;
    virtual void OnMove(const CallbackContext& context) = 0;
    virtual void OnRotate(const CallbackContext& context) = 0;
    virtual void OnF(const CallbackContext& context) = 0;
    virtual void OnSpace(const CallbackContext& context) = 0;
    virtual void OnDash(const CallbackContext& context) = 0;
    virtual void OnPause(const CallbackContext& context) = 0;
    virtual void OnR(const CallbackContext& context) = 0;
  };

  // A view of the map "Player" over its wrapper; it owns nothing and is cheap to make.
  struct PlayerActions {
    InputCtrl* m_Wrapper;

    explicit PlayerActions(InputCtrl& wrapper) : m_Wrapper(&wrapper) {}

    InputAction& Move() const;
    InputAction& Rotate() const;
    InputAction& F() const;
    InputAction& Space() const;
    InputAction& Dash() const;
    InputAction& Pause() const;
    InputAction& R() const;

    ActionMap& Get() const;
    operator ActionMap&() const { return Get(); }
    void Enable() const { Get().enable(); }
    void Disable() const { Get().disable(); }
    bool enabled() const { return Get().enabled(); }

    // Registers `instance` once: nullptr and an instance already registered are ignored. The
    // instance must outlive its registration (disabling the actions notifies it too).
    // Subscribes its handlers to started, performed and canceled of each action, in map order.
    void AddCallbacks(IPlayerActions* instance) const;
    // Unsubscribes and forgets `instance` if it was registered; otherwise does nothing.
    void RemoveCallbacks(IPlayerActions* instance) const;
    // Unsubscribes and forgets every registered instance, then registers `instance` (if any).
    void SetCallbacks(IPlayerActions* instance) const;

   private:
    void UnregisterCallbacks(IPlayerActions* instance) const;
  };

  // The definition's file in the resource folder.
  static constexpr const char* definitionFile = "input/InputCtrl.json";

  // Builds the asset from the definition file of `resources`. A file that is missing, cannot be
  // read or cannot be built, or that lacks the map "Player" or one of its seven actions, throws
  // engine::input::ActionAssetError whose message starts with the file's name.
  explicit InputCtrl(const engine::Resources& resources);
  // Builds the asset from a definition's text; throws ActionAssetError for a definition that
  // cannot be built and std::out_of_range for a missing map or action.
  explicit InputCtrl(std::string_view definition);
  ~InputCtrl();
  InputCtrl(const InputCtrl&) = delete;
  InputCtrl& operator=(const InputCtrl&) = delete;

  // The definition file's text; throws ActionAssetError naming the file when there is none.
  static std::string readDefinition(const engine::Resources& resources);

  // The asset; std::logic_error after Dispose().
  engine::input::ActionAsset& asset() const;
  // Destroys the asset (its actions are disabled first); the wrapper is unusable afterwards.
  void Dispose();

  // ---- forwarded to the asset ---------------------------------------------------------------
  std::optional<engine::input::InputBinding> bindingMask() const { return asset().bindingMask(); }
  void bindingMask(std::optional<engine::input::InputBinding> mask) { asset().bindingMask(std::move(mask)); }
  std::optional<std::vector<engine::input::DeviceKind>> devices() const { return asset().devices(); }
  void devices(std::optional<std::vector<engine::input::DeviceKind>> devices) { asset().devices(std::move(devices)); }
  const std::vector<std::string>& controlSchemes() const { return asset().controlSchemes(); }
  const std::vector<engine::input::InputBinding>& bindings() const { return asset().bindings(); }
  bool Contains(const InputAction* action) const { return action && asset().contains(*action); }
  auto begin() const { return asset().begin(); }
  auto end() const { return asset().end(); }
  void Enable() { asset().enable(); }
  void Disable() { asset().disable(); }
  InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
    return asset().findAction(actionNameOrId, throwIfNotFound);
  }
  int FindBinding(const engine::input::InputBinding& bindingMask, InputAction*& action) const {
    return asset().findBinding(bindingMask, action);
  }

  PlayerActions Player() { return PlayerActions(*this); }

 private:
  void build(std::string_view definition);
  InputAction& action(InputAction* stored) const;

  std::unique_ptr<engine::input::ActionAsset> asset_;
  ActionMap* m_Player = nullptr;
  std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
  InputAction* m_Player_Move = nullptr;
  InputAction* m_Player_Rotate = nullptr;
  InputAction* m_Player_F = nullptr;
  InputAction* m_Player_Space = nullptr;
  InputAction* m_Player_Dash = nullptr;
  InputAction* m_Player_Pause = nullptr;
  InputAction* m_Player_R = nullptr;
};

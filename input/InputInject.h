// Puts the game's input and the on-screen control overlay into every scene.
//
// Init, a start-up hook, builds the one input wrapper (from the resource folder's
// input/InputCtrl.json) and asks to hear of every scene load.
// After the first load it makes the overlay from the template "JoystickCanvas", keeps it across
// scene loads and enables the input actions; after every load it picks the overlay's shown
// control groups from the scene's name. An overlay destroyed by other means is made again by the
// next load. Everything runs on the engine's thread.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/input/keyboard.h"
#include "input/Op.h"
#include "input/input_ctrl.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

class CanvasCtrl;

class InputInject {
 public:
  // The start-up hook: registers the scene-loaded handler on `engine`, then builds the input
  // wrapper (its actions stay disabled until the first scene has loaded). Init() uses the
  // engine at work (Engine::current()).
  static void Init(engine::Engine& engine);
  static void Init();

  // After each scene load: makes the overlay if there is none, then sets its groups by the
  // scene's name ("bangun", "kamar": 59; "labirin": 63; any other name: none). Names compare
  // exactly, letter case included.
  static void OnSceneChanged(engine::Scene& scene);
  // The state a scene of this name starts with.
  static Op StateFor(const std::string& sceneName);

  // The overlay's CanvasCtrl, or nullptr before the first scene load and after its destruction.
  static CanvasCtrl* Ctrl();
  // The one input wrapper, or nullptr before Init.
  static ::InputCtrl* InputCtrl() { return inputCtrl_.get(); }

  // True in the frame in which the primary pointer button of the engine at work went down (the
  // left mouse button or a finger touching the screen). The key code is accepted for callers'
  // sake and ignored: the keyboard never continues.
  static bool IsContinueKeyDown(engine::input::Key code);

 private:
  static engine::SceneObject* InputGO();

  static inline engine::Handle<engine::SceneObject> inputGO_;
  static inline engine::Handle<CanvasCtrl> ctrl_;
  static inline std::unique_ptr<::InputCtrl> inputCtrl_;
};

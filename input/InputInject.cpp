#include "input/InputInject.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/devices.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/event_system.h"
#include "input/CanvasCtrl.h"

namespace {

constexpr const char* overlayTemplate = "JoystickCanvas";

}  // namespace

// Each engine's start-up builds a fresh wrapper: the game runs one engine, so one wrapper lives
// for the whole run (tests run one engine after another). Its actions are enabled on the engine
// whose first scene load enables them, read that engine's devices, and are disabled when that
// engine shuts down; the wrapper itself stays until the next start-up replaces it.
void InputInject::Init(engine::Engine& engine) {
  engine.onSceneLoaded([](engine::Scene& scene) { OnSceneChanged(scene); });
  // A definition that cannot be read leaves no wrapper: the hook's failure names the file, and
  // every reader of the actions sees none.
  inputCtrl_.reset();
  inputCtrl_ = std::make_unique<::InputCtrl>(engine.resources());
  inputGO_.reset();
  ctrl_.reset();
}

void InputInject::Init() {
  engine::Engine* engine = engine::Engine::current();
  if (!engine) {
    engine::log::error("InputInject.Init: no engine is running");
    return;
  }
  Init(*engine);
}

Op InputInject::StateFor(const std::string& sceneName) {
  if (sceneName == "bangun" || sceneName == "kamar") return static_cast<Op>(59);
  if (sceneName == "labirin") return static_cast<Op>(63);
  return Op::None;
}

void InputInject::OnSceneChanged(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  if (!InputGO()) {
    engine::SceneObject* made = engine.instantiate(overlayTemplate);
    if (made) {
      inputGO_ = made;
      engine.keep(*made);
      ctrl_ = made->getComponent<CanvasCtrl>();
      if (!ctrl_)
        engine::log::error(
            std::string("template \"") + overlayTemplate +
            "\" has no CanvasCtrl on its root; the on-screen controls cannot be shown or hidden");
    } else {
      ctrl_.reset();
    }
    // Keyboard, mouse and gamepad work even when the overlay could not be made.
    if (inputCtrl_) inputCtrl_->Enable();
  }
  if (CanvasCtrl* ctrl = Ctrl()) ctrl->CurState(StateFor(scene.name()));
}

CanvasCtrl* InputInject::Ctrl() { return ctrl_.get(); }

engine::SceneObject* InputInject::InputGO() { return inputGO_.get(); }

bool InputInject::IsContinueKeyDown(engine::input::Key code) {
  (void)code;
  const engine::Engine* engine = engine::Engine::current();
  const engine::input::Devices* devices = engine ? engine->service<engine::input::Devices>() : nullptr;
  // A press on a control (an on-screen button, a menu's button) is the control's.
  return devices && devices->primaryPointer().wentDown && !engine::ui::EventSystem::pressTaken(*engine);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<InputInject>("InputInject")
      .staticProperty<CanvasCtrl>("Ctrl", &InputInject::Ctrl, nullptr)
      .staticMethod("Init", &InputInject::Init)
      .staticMethod("IsContinueKeyDown", &InputInject::IsContinueKeyDown);
  engine::Engine::addStartupHook("InputInject.Init",
                                 [](engine::Engine& e) { InputInject::Init(e); });
  return true;
}();
}  // namespace

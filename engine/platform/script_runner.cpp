#include "engine/platform/script_runner.h"

#include <algorithm>

#include "engine/ads/ad_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/json_value.h"
#include "engine/input/devices.h"
#include "engine/platform/state_dump.h"

namespace engine::platform {
namespace {

using Kind = ScriptCommand::Kind;
using Action = ScriptCommand::Action;

// A time within half a microsecond of a frame's start counts as that start, so that a start with
// no short decimal form can be written with a few decimals ("at 0.0166667" for 1/60 s).
constexpr double slack = 5e-7;

// The first operation of that name on the object's components, or nullptr.
const reflect::Member* operationOf(const SceneObject& object, const std::string& operation) {
  for (const auto& c : object.components())
    for (const reflect::Member* m : c->type().instanceLookup(operation))
      if (m->isMethod()) return m;
  return nullptr;
}

// How many components of the object have an operation of that name.
int operationsOf(const SceneObject& object, const std::string& operation) {
  int n = 0;
  for (const auto& c : object.components())
    for (const reflect::Member* m : c->type().instanceLookup(operation))
      if (m->isMethod()) {
        ++n;
        break;
      }
  return n;
}

}  // namespace

ScriptRunner::ScriptRunner(InputScript script, Engine& engine, input::Devices& devices)
    : script_(std::move(script)), engine_(engine), devices_(devices) {}

const ScriptCommand* ScriptRunner::nextCommand() const {
  return next_ < script_.commands().size() ? &script_.commands()[next_] : nullptr;
}

std::string ScriptRunner::where(const ScriptCommand& c) const {
  return script_.fileName() + ":" + std::to_string(c.line);
}

void ScriptRunner::runFrame(double frameStart) {
  releasing_.clear();
  releasing_.swap(releases_);
  for (const ScriptCommand* c : releasing_) {
    if (c->kind == Kind::Key)
      devices_.keyUp(static_cast<input::Key>(c->code));
    else if (c->kind == Kind::Pad)
      devices_.padUp(static_cast<input::PadButton>(c->code));
    else
      devices_.mouseUp(static_cast<input::MouseButton>(c->code));
  }

  const auto& commands = script_.commands();
  due_.clear();
  while (next_ < commands.size() && commands[next_].at <= frameStart + slack)
    due_.push_back(&commands[next_++]);
  std::sort(due_.begin(), due_.end(),
            [](const ScriptCommand* a, const ScriptCommand* b) { return a->line < b->line; });
  for (const ScriptCommand* c : due_) run(*c, frameStart);
}

void ScriptRunner::runCommand(const ScriptCommand& c) {
  // The frame's start: its time is counted from the beginning of the run at the start of a frame.
  run(c, engine_.time().unscaledNow - engine_.time().unscaledDelta);
}

void ScriptRunner::run(const ScriptCommand& c, double frameStart) {
  switch (c.kind) {
    case Kind::Key: {
      auto key = static_cast<input::Key>(c.code);
      if (c.action == Action::Up)
        devices_.keyUp(key);
      else
        devices_.keyDown(key);
      if (c.action == Action::Tap) releases_.push_back(&c);
      break;
    }
    case Kind::MouseButton: {
      auto button = static_cast<input::MouseButton>(c.code);
      if (c.action == Action::Up)
        devices_.mouseUp(button);
      else
        devices_.mouseDown(button);
      if (c.action == Action::Tap) releases_.push_back(&c);
      break;
    }
    case Kind::MouseMove:
      devices_.mouseMove(c.value);
      break;
    case Kind::MouseAt:
      devices_.mouseAt(c.value);
      break;
    case Kind::Touch:
      if (c.action == Action::Down)
        devices_.touchDown(c.id, c.value);
      else if (c.action == Action::Move)
        devices_.touchMove(c.id, c.value);
      else
        devices_.touchUp(c.id, c.value);
      break;
    case Kind::Stick:
      c.code == 1 ? devices_.rightStick(c.value) : devices_.stick(c.value);
      break;
    case Kind::Pad:
      if (c.action == Action::Up)
        devices_.padUp(static_cast<input::PadButton>(c.code));
      else
        devices_.padDown(static_cast<input::PadButton>(c.code));
      if (c.action == Action::Tap) releases_.push_back(&c);
      break;
    case Kind::Message: {
      SceneObject* target = engine_.findObject(c.object);
      if (!target) {
        log::error(where(c) + ": message " + c.operation + ": no active scene object \"" +
                   c.object + "\"");
        break;
      }
      if (!operationOf(*target, c.operation)) {
        log::warning(where(c) + ": message " + c.operation + ": no component of \"" + c.object +
                     "\" has that operation");
        break;
      }
      // The text becomes the argument each component's operation takes, as a scene file's call
      // argument does. A component whose operation cannot take it, or fails, is an error of this
      // line; the others still run.
      const std::string line = where(c) + ": message " + c.operation;
      const bool alone = operationsOf(*target, c.operation) == 1;
      bool unconverted = false;
      target->sendMessage(
          c.operation,
          [&](const reflect::Type& parameter, std::string& error) {
            auto argument = data::readArgument(parameter, c.text, error);
            unconverted = !argument;
            return argument;
          },
          [&](Component& component, const std::string& reason) {
            // The component is named unless it is the only one and the text did not convert.
            log::error(line + (alone && unconverted ? "" : " to " + component.describe()) + ": " +
                       reason);
            unconverted = false;
          });
      break;
    }
    case Kind::Native:
      ads::sdk(engine_).receiver().dispatch(c.text);
      break;
    case Kind::Dump: {
      std::string error;
      if (!writeStateDump(engine_, frameStart, c.text, error))
        log::error(where(c) + ": dump: " + error);
      break;
    }
    case Kind::Screenshot: {
      std::string error;
      if (!screenshot_)
        log::error(where(c) + ": screenshot \"" + c.text +
                   "\" not taken: this build does not draw yet, so there is no picture to take");
      else if (!screenshot_(c.text, error))
        log::error(where(c) + ": screenshot: " + error);
      break;
    }
    case Kind::Quit:
      engine_.quit();
      break;
  }
}

}  // namespace engine::platform

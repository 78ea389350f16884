/*
 * Picks one of three hint texts by the input device used last and writes it into a label.
 * onFirstFrame translates the texts in place; each onFrame asks inUse for the device and compares
 * the label with the wanted text. The last device is a static shared by all instances, so it
 * outlives any single hint.
 */
#include "game/flow/DeviceHint.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/devices.h"
#include "translator/own_translation.h"
#include "translator/translator_manager.h"
#include "translator/translator_utils.h"

namespace {
// A stick pushed this far counts as using the gamepad (a resting stick drifts a little).
constexpr float stickUse = 0.35f;
}  // namespace

InputDevice DeviceHint::inUse() {
  const engine::Engine* atWork = engine::Engine::current();
  const engine::input::Devices* devices = atWork ? atWork->service<engine::input::Devices>() : nullptr;
  // Without a current engine or its device service, the last known device stands.
  if (!devices) return last_;
  // Fingers first: a touch also reads as a press of the primary pointer (the mouse's button).
  if (!devices->touches().empty())
    last_ = InputDevice::Touch;
  else if (devices->gamepad().anyWentDown() ||
           glm::length(devices->gamepad().deviceStick()) > stickUse)
    last_ = InputDevice::Gamepad;
  else if (devices->keyboard().anyWentDown() || devices->mouse().anyWentDown() ||
           devices->mouse().delta() != glm::vec2(0, 0))
    last_ = InputDevice::KeyboardMouse;
  // With no input this frame no branch has run, so the earlier device is returned: a stick at 0.2
  // is under 0.35 and changes nothing.
  return last_;
}

void DeviceHint::onFirstFrame() {
  for (std::string* text : {&keyboard, &gamepad, &touch}) {
    if (text->empty()) continue;
    try {
      // An empty result leaves this one text as written and the loop goes on; the exception ends
      // it for the remaining texts too.
      if (auto translated = AdTranslator::TranslatorUtils::Translate(*text)) *text = *translated;
    } catch (const AdTranslator::TranslatorUnavailable&) {
      return;  // the registry has said why at start-up; the hints stay as written
    }
  }
}

void DeviceHint::onFrame() {
  engine::ui::RichLabel* text =
      label ? label.get() : object().getComponent<engine::ui::RichLabel>();
  if (!text) return;
  const std::string* wanted = &keyboard;
  switch (inUse()) {
    case InputDevice::Gamepad:
      wanted = &gamepad;
      break;
    case InputDevice::Touch:
      wanted = &touch;
      break;
    case InputDevice::KeyboardMouse:
      break;
  }
  // If the keyboard text is empty as well, the label ends up empty.
  if (wanted->empty()) wanted = &keyboard;
  // Comparing first avoids rewriting an unchanged label every frame.
  if (text->text() != *wanted) text->text(*wanted);
}

namespace {
const bool registered = [] {
  engine::reflect::Enum<InputDevice>("InputDevice")
      .value("KeyboardMouse", InputDevice::KeyboardMouse)
      .value("Gamepad", InputDevice::Gamepad)
      .value("Touch", InputDevice::Touch);
  engine::reflect::Class<DeviceHint>("DeviceHint")
      .base<engine::Behaviour>()
      .field("label", &DeviceHint::label)
      .field("keyboard", &DeviceHint::keyboard)
      .mark(std::make_shared<AdTranslator::OwnTranslation>())
      .field("gamepad", &DeviceHint::gamepad)
      .mark(std::make_shared<AdTranslator::OwnTranslation>())
      .field("touch", &DeviceHint::touch)
      .mark(std::make_shared<AdTranslator::OwnTranslation>());
  return true;
}();
}  // namespace

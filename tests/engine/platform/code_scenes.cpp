/*
 * Serves scenes from a map of builder functions and records, frame by frame, what reaches a
 * component, so tests can compare exact lists. A template request is refused with an error. The
 * registration at the end runs during static initialisation and makes fields and methods reachable
 * by name.
 */
#include "code_scenes.h"

#include "engine/core/log.h"

namespace engine::platform::testing {

void Probe::hear(std::string text) {
  heard.push_back(std::to_string(engine().time().frame) + ":" + text);
}

void Probe::onFrame() {
  auto* d = engine().service<input::Devices>();
  if (!d) return;
  const std::string frame = std::to_string(engine().time().frame);
  for (input::Key k : {input::Key::A, input::Key::B}) {
    const auto& s = d->keyboard().key(k);
    // Just the changes are kept: a held key adds nothing, while a press and release within one
    // frame gives two entries, down first.
    if (s.wentDown) seen.push_back(frame + " " + input::keyName(k) + " down");
    if (s.wentUp) seen.push_back(frame + " " + input::keyName(k) + " up");
  }
  const auto& left = d->mouse().button(input::MouseButton::Left);
  if (left.wentDown) seen.push_back(frame + " left down");
  if (left.wentUp) seen.push_back(frame + " left up");
  const auto& south = d->gamepad().button(input::PadButton::A);
  if (south.wentDown) seen.push_back(frame + " pad a down");
  if (south.wentUp) seen.push_back(frame + " pad a up");
}

bool CodeScenes::buildScene(Engine&, const std::string& name, Scene& into, std::string& error) {
  auto it = scenes.find(name);
  if (it == scenes.end()) {
    error = "no scene \"" + name + "\" here";
    return false;
  }
  return it->second(into, error);
}

SceneObject* CodeScenes::buildTemplate(Engine&, const std::string& name, Scene&,
                                       std::string& error) {
  error = "no template \"" + name + "\" here";
  return nullptr;
}

namespace {
// Scripts and dumps use these names. The seen list is not among them; the dump test compares the
// whole field list, so registering it would break that test.
const bool registered = [] {
  reflect::Class<Probe>("PlatformProbe")
      .base<Behaviour>()
      .field("label", &Probe::label)
      .field("heard", &Probe::heard)
      .field("pokes", &Probe::pokes)
      .field("speed", &Probe::speed)
      .method("hear", &Probe::hear)
      .method("poke", &Probe::poke);
  reflect::Class<Spawner>("PlatformSpawner")
      .base<Behaviour>()
      .field("templateName", &Spawner::templateName);
  return true;
}();
}  // namespace

}  // namespace engine::platform::testing

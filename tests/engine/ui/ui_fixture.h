// A harness for user-interface tests: an engine on an 800 x 600 screen with an empty running
// scene, builders for canvases and elements, and a component that records pointer events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rectangle.h"

namespace uitest {

inline std::vector<std::string>& events() {
  static std::vector<std::string> e;
  return e;
}

// Answers down, up, drag and click, writing "name:down", "name:drag dx,dy", "name:up",
// "name:click" into events().
class Recorder : public engine::Behaviour, public engine::ui::PointerHandler, public engine::ui::PointerClickHandler {
 public:
  void onPointerDown(const engine::ui::PointerEvent&) override { events().push_back(object().name() + ":down"); }
  void onPointerUp(const engine::ui::PointerEvent&) override { events().push_back(object().name() + ":up"); }
  void onDrag(const engine::ui::PointerEvent& e) override {
    events().push_back(object().name() + ":drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
                       std::to_string(static_cast<int>(e.delta.y)));
  }
  void onPointerClick(const engine::ui::PointerEvent&) override { events().push_back(object().name() + ":click"); }
};

// The target of persistent calls.
class CallTarget : public engine::Behaviour {
 public:
  int pings = 0;
  std::vector<float> received;
  void ping() { ++pings; }
  void take(float v) { received.push_back(v); }
};

class EmptyScenes : public engine::SceneSource {
 public:
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override { return true; }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string& name, engine::Scene&, std::string& error) override {
    error = "no template " + name;
    return nullptr;
  }
};

struct UiWorld {
  EmptyScenes source;
  engine::Engine engine;

  UiWorld() {
    engine::log::setConsole(false);
    events().clear();
    engine.screen() = {800, 600};
    engine.setSceneSource(&source);
    engine.loadScene("ui");
    engine.step(1.0 / 60);
  }
  engine::Scene& scene() { return *engine.activeScene(); }

  engine::ui::Canvas& canvas(const std::string& name, int sortOrder = 0, float scale = 1) {
    auto& o = scene().createObject(name);
    auto* c = o.addComponent<engine::ui::Canvas>();
    o.addComponent<engine::ui::Rectangle>();
    c->sortOrder = sortOrder;
    c->constantScale(scale);
    return *c;
  }
  // An element with a rectangle placed by anchors, pivot, size delta and anchored position.
  engine::SceneObject& element(const std::string& name, engine::SceneObject& parent, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 position = {0, 0}) {
    auto& o = scene().createObject(name, &parent.transform());
    auto* r = o.addComponent<engine::ui::Rectangle>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->sizeDelta = sizeDelta;
    r->anchoredPosition = position;
    return o;
  }
  // An image whose bottom-left corner is at `at` (canvas units, parent = the canvas) of `size`.
  engine::ui::Image& box(const std::string& name, engine::SceneObject& parent, glm::vec2 at, glm::vec2 size) {
    auto& o = element(name, parent, {0, 0}, {0, 0}, {0, 0}, size, at);
    return *o.addComponent<engine::ui::Image>();
  }
};

}  // namespace uitest

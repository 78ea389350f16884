// The furnished house of the player benchmarks, built in code: a 20 x 15 m house of 4 x 3 rooms
// with door gaps, a ceiling, about 250 pieces of furniture along the walls and a trigger volume in
// 10 rooms, and a player (character controller and head) who walks a circle in the first room.
// The path test (tests/engine/physics/player_path_test.cpp) replays the same walk and compares
// every frame's position with the recorded one, so the benchmarks time the movement it checks.
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

namespace housebench {

using engine::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::CharacterController;

// An empty scene by any name; the house is added in code once it is live.
struct EmptySource : engine::SceneSource {
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override { return true; }
  SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&, std::string&) override {
    return nullptr;
  }
};

constexpr int furnitureLayer = 9;

// What one player step found, so that callers can keep the queries from being optimised away.
struct StepResult {
  int walkFlags = 0;
  bool grounded = false;
  bool rayHit = false;
};

// Builds into `engine` (which must have its scene source set to an EmptySource or the like).
struct House {
  engine::Engine& engine;
  engine::physics::Physics* physics = nullptr;
  CharacterController* controller = nullptr;
  SceneObject* head = nullptr;
  int colliders = 0;

  House(engine::Engine& e, bool furnished) : engine(e) {
    engine::log::setConsole(false);
    engine.loadScene("house");
    engine.step(1.0 / 60);
    physics = &engine::physics::attach(engine);
    box({10, -0.5f, 7.5f}, {20, 1, 15});
    if (furnished) build();
    SceneObject& player = engine.activeScene()->createObject("Player");
    player.tag("Player");
    player.transform().position({2.5f, 0.08f, 2.5f});
    controller = player.addComponent<CharacterController>();
    controller->radius = 0.4f;
    controller->height = 1.8f;
    controller->centre = {0, 0.9f, 0};
    controller->refresh();
    head = &engine.activeScene()->createObject("Head", &player.transform());
    head->transform().localPosition({0, 1.6f, 0});
    engine.step(1.0 / 60);
  }

  BoxCollider* box(glm::vec3 centre, glm::vec3 size, int layer = 0, bool trigger = false) {
    SceneObject& o = engine.activeScene()->createObject("Box");
    o.layer(layer);
    o.transform().position(centre);
    auto* b = o.addComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    b->refresh();
    ++colliders;
    return b;
  }

  // Walls, ceiling, furniture (21 pieces per room: shelves, chairs, a table's legs and top) and a
  // trigger volume in the doorway of 10 rooms.
  void build() {
    box({10, 3.1f, 7.5f}, {20, 0.2f, 15});
    box({10, 1.5f, -0.1f}, {20.4f, 3, 0.2f});
    box({10, 1.5f, 15.1f}, {20.4f, 3, 0.2f});
    box({-0.1f, 1.5f, 7.5f}, {0.2f, 3, 15});
    box({20.1f, 1.5f, 7.5f}, {0.2f, 3, 15});
    for (int i = 1; i < 4; ++i)  // walls across x, two pieces each side of a 1 m door per room
      for (int r = 0; r < 3; ++r) {
        const float x = i * 5.0f, z0 = r * 5.0f;
        box({x, 1.5f, z0 + 1.0f}, {0.15f, 3, 2});
        box({x, 1.5f, z0 + 4.0f}, {0.15f, 3, 2});
      }
    for (int j = 1; j < 3; ++j)
      for (int c = 0; c < 4; ++c) {
        const float z = j * 5.0f, x0 = c * 5.0f;
        box({x0 + 1.0f, 1.5f, z}, {2, 3, 0.15f});
        box({x0 + 4.0f, 1.5f, z}, {2, 3, 0.15f});
      }
    int triggers = 0;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) {
        const float x0 = c * 5.0f, z0 = r * 5.0f;
        for (int k = 0; k < 7; ++k) {
          box({x0 + 0.5f + 0.6f * k, 0.4f, z0 + 0.35f}, {0.4f, 0.8f, 0.4f}, furnitureLayer);
          box({x0 + 0.35f, 0.6f, z0 + 1.2f + 0.45f * k}, {0.4f, 1.2f, 0.3f}, furnitureLayer);
          box({x0 + 4.6f, 0.25f + 0.1f * k, z0 + 3.2f + 0.2f * k}, {0.5f, 0.1f, 0.2f}, furnitureLayer);
        }
        if (triggers < 10) {
          box({x0 + 2.5f, 1, z0 + 2.5f}, {1.5f, 2, 1.5f}, 0, true);
          ++triggers;
        }
      }
  }

  float angle = 0;
  // One player step: walk along a circle of about 2.2 m radius in the first room, through its
  // trigger volume and into the furniture and walls round it; fall; ground check; interaction ray.
  StepResult playerStep() {
    const float t = 1.0f / 60;
    angle += 0.03f;
    const glm::vec3 along(std::cos(angle), 0, std::sin(angle));
    StepResult r;
    r.walkFlags = controller->Move(along * 4.0f * t);
    controller->Move(glm::vec3(0, -2 * t, 0));
    const glm::vec3 feet = controller->transform().position();
    r.grounded = physics->checkSphere(feet, 0.4f, engine::Layers::mask(0));
    r.rayHit = physics->raycast(head->transform().position(), along, 3.0f,
                                engine::allLayers ^ engine::Layers::mask(5))
                   .has_value();
    return r;
  }
};

// The player's step as a behaviour, so that it runs in the frame like the game's player does.
class Walker : public engine::Behaviour {
 public:
  House* house = nullptr;
  StepResult last;

 protected:
  void onFrame() override {
    if (house) last = house->playerStep();
  }
};

inline const bool walkerRegistered = [] {
  engine::reflect::Class<Walker>("HouseBenchWalker").base<engine::Behaviour>();
  return true;
}();

}  // namespace housebench

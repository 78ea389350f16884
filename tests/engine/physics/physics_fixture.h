// A walkable test room built in code, a player with a character controller, and a behaviour that
// writes the trigger contacts it gets.
//
// The room (metres; floor top at y = 0, +X right, +Z forward):
//   floor   40 x 40, top at 0
//   wall    along z at x = 4.5 (its face), 3 high
//   steps   at z = 6..8: a 0.2 step (x -10..-6) and a 0.5 ledge (x -4..0)
//   ramps   rising along +Z from z = -4: a gentle one (x -10..-6) and a steep one (x -4..0)
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "tests/engine/core/core_fixture.h"

namespace physicstest {

using engine::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::CharacterController;

// Writes "enter OTHER" / "leave OTHER" (the other collider's object name and tag) as it gets them.
class ContactLog : public engine::Behaviour {
 public:
  std::vector<std::string> seen;
  std::string lastTag;

 protected:
  void onTriggerEnter(engine::Component& other) override {
    seen.push_back("enter " + other.object().name());
    lastTag = other.object().tag();
  }
  void onTriggerLeave(engine::Component& other) override {
    seen.push_back("leave " + other.object().name());
    lastTag = other.object().tag();
  }
};

inline const double pi = std::acos(-1.0);

struct Room : coretest::World {
  engine::physics::Physics* physics = nullptr;
  CharacterController* controller = nullptr;
  SceneObject* player = nullptr;

  Room() {
    start();
    physics = &engine::physics::attach(engine);
  }

  BoxCollider* box(const std::string& name, glm::vec3 centre, glm::vec3 size, glm::vec3 euler = glm::vec3(0)) {
    SceneObject& o = scene().createObject(name);
    o.transform().position(centre);
    o.transform().localEulerAngles(euler);
    auto* b = o.addComponent<BoxCollider>();
    b->size = size;
    b->refresh();
    return b;
  }

  // A slab 4 wide and 8 long whose top rises along +Z at `degrees`, starting at z = -4, y = 0.
  void ramp(const std::string& name, float x, float degrees) {
    const float a = static_cast<float>(degrees * pi / 180);
    const float length = 8, thick = 0.4f;
    // Centre so that the top surface's near edge meets the floor at z = -4.
    const glm::vec3 alongTop(0, std::sin(a), std::cos(a));
    const glm::vec3 normal(0, std::cos(a), -std::sin(a));
    const glm::vec3 nearEdge(x, 0, -4);
    const glm::vec3 centre = nearEdge + alongTop * (length / 2) - normal * (thick / 2);
    // Rotation about X by -degrees tilts +Z upwards (left-handed frame).
    box(name, centre, {4, thick, length}, {-degrees, 0, 0});
  }

  void buildRoom() {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {5, 1.5f, 0}, {1, 3, 40});
    box("Step", {-8, 0.1f, 7}, {4, 0.2f, 2});
    box("Ledge", {-2, 0.25f, 7}, {4, 0.5f, 2});
    ramp("GentleRamp", -8, 20);
    ramp("SteepRamp", -2, 60);
  }

  CharacterController* addPlayer(glm::vec3 feet) {
    player = &scene().createObject("Player");
    player->tag("Player");
    player->transform().position(feet);
    controller = player->addComponent<CharacterController>();
    controller->radius = 0.4f;
    controller->height = 1.8f;
    controller->centre = {0, 0.9f, 0};
    controller->refresh();
    return controller;
  }

  glm::vec3 feet() const { return player->transform().position(); }

  // Walks at `speed` along `direction` for `seconds` with gravity, the way a game's mover does:
  // one move across, then one move for the fall, each frame.
  void walk(glm::vec3 direction, float speed, double seconds, std::vector<float>* heights = nullptr) {
    float fall = 0;
    const float t = static_cast<float>(step);
    for (int i = 0; i < static_cast<int>(std::lround(seconds / step)); ++i) {
      if (controller->isGrounded() && fall < 0) fall = -2;
      if (glm::length(direction) > 0) controller->Move(glm::normalize(direction) * speed * t);
      fall += -9.81f * t;
      controller->Move(glm::vec3(0, fall * t, 0));
      if (heights) heights->push_back(feet().y);
      frame();
    }
  }
};

}  // namespace physicstest

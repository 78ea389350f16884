// The engine services the game runs with, attached to one engine before its first scene.
#pragma once

#include <memory>

namespace engine {
class Engine;
namespace input {
class Devices;
class ActionSystem;
}  // namespace input
}  // namespace engine

namespace lamplight {

// Owns what the engine does not (the action system); destroy it before the engine.
class Services {
 public:
  Services(engine::Engine& engine, engine::input::Devices& devices, bool headless);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

 private:
  std::unique_ptr<engine::input::ActionSystem> actions_;
};

}  // namespace lamplight

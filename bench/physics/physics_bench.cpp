// The player's physics in a step of the game: the character controller's walk and fall moves,
// the ground sphere check and the interaction ray, in a house of about 300 colliders with 10
// trigger volumes and on a bare floor; the physics frame work (sync and trigger step); ray casts;
// and the whole frame of an engine with the executable's services in which the player walks.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/services.h"
#include "bench/physics/house.h"

namespace {

using housebench::CharacterController;
using housebench::House;

void PlayerStepHouse(benchmark::State& state) {
  housebench::EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  House house(e, true);
  int blocked = 0;
  for (auto _ : state) {
    const housebench::StepResult r = house.playerStep();
    benchmark::DoNotOptimize(r);
    if (r.walkFlags & CharacterController::Sides) ++blocked;
  }
  state.counters["colliders"] = house.colliders;
  state.counters["blockedShare"] = static_cast<double>(blocked) / static_cast<double>(state.iterations());
}
BENCHMARK(PlayerStepHouse);

void PlayerStepHouseWithFrameWork(benchmark::State& state) {
  housebench::EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  House house(e, true);
  for (auto _ : state) {
    house.physics->step();
    benchmark::DoNotOptimize(house.playerStep());
  }
}
BENCHMARK(PlayerStepHouseWithFrameWork);

void PlayerStepSingleFloor(benchmark::State& state) {
  housebench::EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  House house(e, false);
  for (auto _ : state) benchmark::DoNotOptimize(house.playerStep());
}
BENCHMARK(PlayerStepSingleFloor);

void PhysicsFrameWorkHouse(benchmark::State& state) {
  housebench::EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  House house(e, true);
  for (auto _ : state) house.physics->step();
}
BENCHMARK(PhysicsFrameWorkHouse);

// The whole frame of the game's engine (the executable's services: input, user interface,
// physics, navigation, animation, sound) with the player walking in the furnished house.
void PlayerFrameHouse(benchmark::State& state) {
  housebench::EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  lamplight::attachServices(e, {1920, 1080}, /*headless=*/true);
  House house(e, true);
  auto* walker = house.controller->object().addComponent<housebench::Walker>();
  walker->house = &house;
  e.step(1.0 / 60);
  for (auto _ : state) e.step(1.0 / 60);
  benchmark::DoNotOptimize(walker->last);
  state.counters["colliders"] = house.colliders;
}
BENCHMARK(PlayerFrameHouse);

void RaycastHouse(benchmark::State& state) {
  housebench::EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  House house(e, true);
  int i = 0;
  for (auto _ : state) {
    const float a = 0.37f * static_cast<float>(i++);
    const glm::vec3 origin(2.5f + 15 * std::fabs(std::sin(a * 0.1f)), 1.5f, 2.5f + 10 * std::fabs(std::cos(a * 0.13f)));
    benchmark::DoNotOptimize(house.physics->raycast(origin, {std::cos(a), -0.2f, std::sin(a)}, 10.0f));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RaycastHouse);

}  // namespace

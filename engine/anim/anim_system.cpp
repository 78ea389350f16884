#include "engine/anim/anim_system.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/anim/timeline.h"
#include "engine/core/engine.h"

namespace engine::anim {

void attach(Engine& engine) {
  if (engine.service<Library>()) return;
  engine.addService<Library>(engine.resources());
  engine.addSystem(Stage::Simulation, [](Engine& e) {
    const Time& time = e.time();
    // Players first: a state they start is evaluated in the same frame.
    e.findEach(reflect::typeOf<Timeline>(), false, [&](Component* c) {
      if (c->activeAndEnabled()) static_cast<Timeline*>(c)->update(time);
    });
    e.findEach(reflect::typeOf<Animator>(), false, [&](Component* c) {
      if (c->activeAndEnabled()) static_cast<Animator*>(c)->update(time);
    });
  });
}

}  // namespace engine::anim

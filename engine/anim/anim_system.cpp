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
  engine.addSystem(Stage::Simulation, [poses = PoseBatch()](Engine& e) mutable {
    const Time& time = e.time();
    // Players first: a state they start is evaluated in the same frame.
    e.findEach(reflect::typeOf<Timeline>(), false, [&](Component* c) {
      if (c->activeAndEnabled()) static_cast<Timeline*>(c)->update(time);
    });
    // The animators' pose writes are made together after the last one (see Animator::update),
    // also when one of them throws.
    struct Flush {
      PoseBatch& poses;
      ~Flush() { poses.flush(); }
    } flush{poses};
    // activeAndEnabled() asks about the object too, so the search need not.
    e.findEach(reflect::typeOf<Animator>(), true, [&](Component* c) {
      if (c->activeAndEnabled()) static_cast<Animator*>(c)->update(time, &poses);
    });
  });
}

}  // namespace engine::anim

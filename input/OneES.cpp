#include "input/OneES.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/event_system.h"

namespace Fix {

void OneES::onEnable() {
  engine::ui::EventSystem* own = es.get();
  if (!own) return;
  // Counted by their objects' state, not by whether their own enabling has run yet: the
  // overlay's event system may sit below this object and come to life after it.
  int active = 0;
  engine().findEach(engine::reflect::typeOf<engine::ui::EventSystem>(), false,
                    [&active](engine::Component* c) {
                      if (c->enabled() && !c->destroying()) ++active;
                    });
  own->object().setActive(active < 2);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<OneES>("OneES").base<engine::Behaviour>().field("es", &OneES::es);
  return true;
}();
}  // namespace

}  // namespace Fix

/*
 * Draws one index on the first frame and copies that place's position and rotation onto its own
 * object, once.
 */
#include "game/story/randomlauk.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

void randomlauk::onFirstFrame() {
  if (posisi.empty()) {
    links_.report("posisi", "no candidate places to choose from; the object stays where it is");
    return;
  }
  // The index is used without a bounds check, so the upper bound has to be exclusive: with 4
  // places only 0 to 3 are valid.
  const int index = engine().random().range(0, static_cast<int>(posisi.size()));
  engine::Transform* place = posisi[static_cast<std::size_t>(index)].get();
  // There is no second draw: one unset entry among 4 leaves the object unmoved about one time in
  // four.
  if (!place) {
    links_.report("posisi", "place " + std::to_string(index) +
                                " was drawn and is missing; the object stays where it is");
    return;
  }
  transform().position(place->position());
  transform().rotation(place->rotation());
  engine::log::info(object().name() + " muncul di posisi " + std::to_string(index));
}

namespace {
const bool registered = [] {
  engine::reflect::Class<randomlauk>("randomlauk")
      .base<engine::Behaviour>()
      .requiredField("posisi", &randomlauk::posisi);
  return true;
}();
}  // namespace

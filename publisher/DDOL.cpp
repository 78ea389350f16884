/*
 * Uses the scene's name to decide whether a waking object is kept or destroyed.
 */
#include "publisher/DDOL.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/registry.h"

std::set<std::string, std::less<>> DDOL::scenes;

void DDOL::onCreate() {
  // `insert` tests and records in one step: `second` is true only for a new name.
  if (scenes.insert(object().scene().name()).second)
    engine().keep(object());
  else
    object().destroy();
}

namespace {
const bool registered = [] {
  engine::reflect::Class<DDOL>("DDOL").base<engine::Behaviour>();
  return true;
}();
}  // namespace

/*
 * Registers the marker with the reflection system during static initialisation, without any
 * fields.
 */
#include "game/dialog/bahasamanage.h"

namespace {
const bool registered = [] {
  engine::reflect::Class<bahasamanage>("bahasamanage").base<engine::Behaviour>();
  return true;
}();
}  // namespace

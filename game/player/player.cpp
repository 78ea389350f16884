#include "game/player/player.h"

namespace {
const bool registered = [] {
  engine::reflect::Class<player>("player").base<engine::Behaviour>();
  return true;
}();
}  // namespace

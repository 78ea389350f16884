#include "game/player/playermove.h"

namespace {
const bool registered = [] {
  engine::reflect::Class<playermove>("playermove")
      .base<engine::Behaviour>()
      .field("gabisagerak", &playermove::gabisagerak);
  return true;
}();
}  // namespace

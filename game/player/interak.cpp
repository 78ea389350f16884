/*
 * Registers the interaction base with reflection, so that scene data can set the prompt and bind
 * the two entry points.
 */
#include "game/player/interak.h"

namespace {
const bool registered = [] {
  engine::reflect::Class<interak>("interak")
      .base<engine::Behaviour>()
      .field("promptMasage", &interak::promptMasage)
      .method("baseInterak", &interak::baseInterak)
      .method("baseInterak2", &interak::baseInterak2);
  return true;
}();
}  // namespace

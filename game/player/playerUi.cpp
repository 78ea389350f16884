/*
 * Gives the prompt label a setter that scene bindings can reach by name.
 */
#include "game/player/playerUi.h"

void playerUi::UpdateTeks(std::string promptMasage) {
  // The text arrives by value, so it can be moved on; without a label the call does nothing.
  if (Promptteks) Promptteks->text(std::move(promptMasage));
}

struct playerUiRegistration {
  static void run() {
    engine::reflect::Class<playerUi>("playerUi")
        .base<engine::Behaviour>()
        .field("Promptteks", &playerUi::Promptteks, engine::reflect::Access::Private)
        .method("UpdateTeks", &playerUi::UpdateTeks);
  }
};

namespace {
const bool registered = [] {
  playerUiRegistration::run();
  return true;
}();
}  // namespace

/*
 * Compares the flag with the panel's own state each frame and switches the panel only when they
 * differ.
 */
#include "game/dialog/dUIManager.h"

void dUIManager::onFrame() {
  if (dUI && dUI->activeSelf() != UIaktif) dUI->setActive(UIaktif);
}

// Friend of the class, since `dUI` is private.
struct dUIManagerRegistration {
  static void run() {
    engine::reflect::Class<dUIManager>("dUIManager")
        .base<engine::Behaviour>()
        .field("UIaktif", &dUIManager::UIaktif)
        .field("dUI", &dUIManager::dUI, engine::reflect::Access::Private);
  }
};

namespace {
const bool registered = [] {
  dUIManagerRegistration::run();
  return true;
}();
}  // namespace

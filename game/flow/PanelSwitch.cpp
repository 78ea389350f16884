/*
 * Switches panels by deactivating one list of scene objects and then activating another, so an
 * object in both lists ends up active.
 */
#include "game/flow/PanelSwitch.h"

void PanelSwitch::apply() {
  for (auto& h : hide)
    if (h) h->setActive(false);
  for (auto& s : show)
    if (s) s->setActive(true);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<PanelSwitch>("PanelSwitch")
      .base<engine::Behaviour>()
      .field("hide", &PanelSwitch::hide)
      .field("show", &PanelSwitch::show)
      .method("apply", &PanelSwitch::apply);
  return true;
}();
}  // namespace

/*
 * Asks for an advertisement whenever a panel is enabled or disabled.
 */
#include "publisher/PanelEnable.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/registry.h"
#include "publisher/AdUtils.h"

void PanelEnable::onEnable() {
  // The name is compared at each enabling, so renaming the settings panel's scene object changes
  // which advertisement it gets.
  if (object().name() == settingsPanel)
    AdUtils::ShowWhiteAd();
  else
    AdUtils::ShowBlackAd();
}

void PanelEnable::onDisable() { AdUtils::ShowBlackAd(); }

namespace {
const bool registered = [] {
  engine::reflect::Class<PanelEnable>("PanelEnable").base<engine::Behaviour>();
  return true;
}();
}  // namespace

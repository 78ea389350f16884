// Advertisements on the opening and closing of a panel: opening the settings panel, whose scene
// object is named exactly "Pengaturannn", asks for the first kind of interstitial; opening any
// other, and closing any, for the second kind.
#pragma once

#include "engine/core/component.h"

class PanelEnable : public engine::Behaviour {
 public:
  static constexpr const char* settingsPanel = "Pengaturannn";

 protected:
  void onEnable() override;
  void onDisable() override;
};

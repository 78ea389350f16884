// The on-screen prompt line of the player. playerInterak writes the label itself each frame;
// UpdateTeks is there for bindings in the scene data.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/rich_label.h"

class playerInterak;

class playerUi : public engine::Behaviour {
 public:
  // Sets the prompt line's text.
  void UpdateTeks(std::string promptMasage);

 private:
  friend class playerInterak;
  friend struct playerUiRegistration;
  engine::Handle<engine::ui::RichLabel> Promptteks;
};

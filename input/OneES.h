// Keeps the overlay from adding a second event system to a scene: when enabled it deactivates
// the object of its own event system `es` if two or more event systems are active at that moment
// (its own included), and activates it otherwise. It acts only when enabled; a later scene load
// does not run it again while the overlay stays enabled. If `es` sits on this component's own
// object, deactivating it disables this component too.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class EventSystem;
}

namespace Fix {

class OneES : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::EventSystem> es;

 protected:
  void onEnable() override;
};

}  // namespace Fix

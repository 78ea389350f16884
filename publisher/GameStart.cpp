/*
 * Asks for two advertisements when a button is pressed. onCreate attaches a listener to the Button
 * on the same scene object, and the listener calls GameStart_OnClicked, which is also registered
 * by name.
 */
#include "publisher/GameStart.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/registry.h"
#include "engine/ui/button.h"
#include "publisher/AdUtils.h"

void GameStart::onCreate() {
  // Looked up once, at creation: a Button added to the object later is not listened to.
  auto* button = object().getComponent<engine::ui::Button>();
  if (!button) {
    engine::log::error(describe() + ": no Button on this scene object to listen to");
    return;
  }
  // The button may outlive this component: the listener asks whether it is still there.
  button->addListener([self = engine::Handle<GameStart>(this)] {
    if (self) self->GameStart_OnClicked();
  });
}

void GameStart::GameStart_OnClicked() {
  AdUtils::ShowBlackAd();
  AdUtils::ShowBox();
}

namespace {
const bool registered = [] {
  engine::reflect::Class<GameStart>("GameStart")
      .base<engine::Behaviour>()
      .method("GameStart_OnClicked", &GameStart::GameStart_OnClicked);
  return true;
}();
}  // namespace

/*
 * Quits the engine a set time after its object is enabled, by a delayed call whose name must match
 * the registered method.
 */
#include "app/quit_timer.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace lamplight {

void QuitTimer::onEnable() {
  // Drops a call still pending from an earlier activation, so the full wait starts again.
  cancelInvoke("quitNow");
  invokeLater("quitNow", seconds);
}

void QuitTimer::quitNow() {
  char text[64];
  std::snprintf(text, sizeof text, "quitting after %g s", static_cast<double>(seconds));
  engine::log::info(text);
  engine().quit();
}

namespace {
const bool registered = [] {
  engine::reflect::Class<QuitTimer>("QuitTimer")
      .base<engine::Behaviour>()
      .field("seconds", &QuitTimer::seconds)
      .method("quitNow", &QuitTimer::quitNow);
  return true;
}();
}  // namespace

}  // namespace lamplight

/*
 * Chains two dialogs: the first frame subscribes to the end event of the first manager, each end
 * schedules `d`, and `d` starts the second manager.
 */
#include "game/dialog/dialglgi.h"

#include "engine/core/log.h"

void dialglgi::onFirstFrame() {
  // `current` is filled by the manager's onCreate, so it is read here and not at creation.
  dmanagerkeren* first = dialg ? dialg->current.get() : nullptr;
  if (!first) {
    engine::log::warning(describe() + ": no first dialog (dialg) to follow");
    return;
  }
  // Tied to this component, so a destroyed follower is never called back.
  first->subscribeDialogselesai([this] { ngomonglgi(); }, this);
}

// The string must match the method name registered below.
void dialglgi::ngomonglgi() { invokeLater("d", delay); }

void dialglgi::d() {
  if (dialg2)
    dialg2->mulaidialg();
  else
    engine::log::warning(describe() + ": no follow-up dialog (dialg2) to start");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<dialglgi>("dialglgi")
      .base<engine::Behaviour>()
      .field("dialg", &dialglgi::dialg)
      .field("dialg2", &dialglgi::dialg2)
      .field("delay", &dialglgi::delay)
      .method("ngomonglgi", &dialglgi::ngomonglgi)
      .method("d", &dialglgi::d);
  return true;
}();
}  // namespace

/*
 * Runs a timer that shows a panel and asks for an advertisement with each showing. Creation
 * records the component and keeps its object; the first frame hides the panel and starts the
 * timer, which reaches ShowEye through RepeatEye. HideEye leaves the timer running, so the panel
 * comes back at the next repeat.
 */
#include "publisher/EyeManager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "publisher/AdUtils.h"

namespace AdGeneric::AdEye {

engine::Handle<EyeManager> EyeManager::instance;

EyeManager* EyeManager::Instance() { return instance.get(); }

void EyeManager::onCreate() {
  instance = this;
  engine().keep(object());
}

void EyeManager::onFirstFrame() {
  if (eyePanel) eyePanel->setActive(false);
  // Written as a negated comparison so that NaN is refused too: NaN > 0 is false. Infinity passes
  // that test and is caught by isfinite.
  if (!(repeatTime > 0) || !std::isfinite(repeatTime)) {
    // A repeat of 0 would show the panel, and ask for an advertisement, every frame.
    engine::log::error(describe() + ": repeatTime must be more than 0 seconds, not " +
                       std::to_string(repeatTime) + "; the reminder shows once");
    invokeLater("RepeatEye", firstTime);
    return;
  }
  // The string is the name RepeatEye is registered under below, so rename the two together. With
  // the default values the showings fall at 180, 300 and 420 s.
  invokeRepeating("RepeatEye", firstTime, repeatTime);
}

void EyeManager::ShowEye() {
  engine::log::info("ShowEye");
  // Returns before the advertisement as well, so none is requested without a panel.
  if (!eyePanel) {
    engine::log::error(describe() + ": no eye panel to show");
    return;
  }
  eyePanel->setActive(true);
  AdUtils::ShowWhiteAd();
}

void EyeManager::HideEye() {
  engine::log::info("HideEye");
  if (eyePanel) eyePanel->setActive(false);
}

void EyeManager::RepeatEye() {
  engine::log::info("RepeatEye");
  ShowEye();
}

// A named struct, because the header makes it a friend: that is what allows it to take the address
// of the private RepeatEye.
struct EyeManagerRegistration {
  static void run() {
    engine::reflect::Class<EyeManager>("EyeManager")
        .base<engine::Behaviour>()
        .field("eyePanel", &EyeManager::eyePanel)
        .field("firstTime", &EyeManager::firstTime)
        .field("repeatTime", &EyeManager::repeatTime)
        .staticProperty<EyeManager>("Instance", &EyeManager::Instance, nullptr)
        .method("ShowEye", &EyeManager::ShowEye)
        .method("HideEye", &EyeManager::HideEye)
        .method("RepeatEye", &EyeManager::RepeatEye, engine::reflect::Access::Private);
  }
};

namespace {
// The bool is never read; its initialiser exists to run the registration during static
// initialisation.
const bool registered = [] {
  EyeManagerRegistration::run();
  return true;
}();
}  // namespace

}  // namespace AdGeneric::AdEye

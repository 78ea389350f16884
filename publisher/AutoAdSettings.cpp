/*
 * Runs the host's command messages and keeps the SDK's sales platform in step with the settings.
 * Receiver cuts a message into lines, runs the executor of each known word and then raises
 * OnRefresh. Each enabled settings object subscribes RefreshOther to that event, which hands over
 * the platform and has the SDK initialise again. onCreate settles which object is in charge before
 * onEnable subscribes.
 */
#include "publisher/AutoAdSettings.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/ads/ad_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "publisher/CmdManager.h"
#include "publisher/ICmdExecutor.h"

AutoAdSettings::RefreshEvent AutoAdSettings::OnRefresh;
engine::Handle<AutoAdSettings> AutoAdSettings::instance;

int AutoAdSettings::RefreshEvent::add(std::function<void()> handler) {
  subscribers_.emplace_back(nextToken_, std::move(handler));
  // Tokens start at 1 and rise, so 0 is free to mean "not subscribed", as `refreshToken_` uses it.
  return nextToken_++;
}

bool AutoAdSettings::RefreshEvent::remove(int token) {
  return std::erase_if(subscribers_, [token](const auto& s) { return s.first == token; }) > 0;
}

void AutoAdSettings::RefreshEvent::raise() {
  // A snapshot: a subscriber may remove itself or others; those removed are not called.
  const auto snapshot = subscribers_;
  // Running the copies keeps a handler alive even while it removes itself. A handler added during
  // the raise is not in the snapshot and waits for the next one.
  for (const auto& [token, handler] : snapshot) {
    const bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                   [t = token](const auto& s) { return s.first == t; });
    if (!still) continue;
    // Caught for each handler separately, so one that throws does not keep the later ones from
    // running.
    try {
      handler();
    } catch (...) {
    }
  }
}

AutoAdSettings* AutoAdSettings::Instance() { return instance.get(); }

bool AutoAdSettings::EyePanelActive() const { return eyePanel && eyePanel->activeSelf(); }

void AutoAdSettings::EyePanelActive(bool on) {
  if (!eyePanel) throw std::invalid_argument(describe() + " has no eye panel");
  eyePanel->setActive(on);
}

void AutoAdSettings::onCreate() {
  // The handle reads null once the first object is destroyed, so a later one can then take charge.
  if (AutoAdSettings* first = Instance(); first && first != this) {
    destroy();
    return;
  }
  engine().keep(object());
  instance = this;
  object().name("AutoAdSettings");
}

void AutoAdSettings::onEnable() {
  if (destroying()) return;  // a second one, on its way out
  // The handler captures `this`, so onDisable must remove it before the component goes away.
  refreshToken_ = OnRefresh.add([this] { RefreshOther(); });
}

void AutoAdSettings::onDisable() {
  // The token is still 0 for a component that left onEnable early; there is nothing to remove
  // then.
  if (refreshToken_) OnRefresh.remove(refreshToken_);
  refreshToken_ = 0;
}

void AutoAdSettings::onFirstFrame() { Init(); }

void AutoAdSettings::Init() { engine::ads::sdk(engine()).platform(platform); }

void AutoAdSettings::RefreshOther() {
  try {
    // The platform goes first, so that the SDK already has it when it initialises again.
    Init();
  } catch (...) {
  }
  try {
    engine::ads::sdk(engine()).reinitialise();
  } catch (...) {
  }
}

void AutoAdSettings::Receiver(std::string msg) {
  std::string failure;
  const AdEvent::CmdManager::Line* failed = nullptr;
  // Kept in a named vector because `failed` points into it until the error is logged at the end.
  const std::vector<AdEvent::CmdManager::Line> lines = AdEvent::CmdManager::Lines(msg);
  for (const AdEvent::CmdManager::Line& line : lines) {
    AdEvent::ICmdExecutor* executor = nullptr;
    // A line with an unknown word is passed over and the next one is tried.
    if (!AdEvent::CmdManager::TryGetExecutor(line.word, executor)) continue;
    try {
      executor->Execute(line.value);
    } catch (const std::exception& e) {
      failed = &line;
      // Copied because the exception, and the text it owns, is gone after the catch block.
      failure = e.what();
      // Nothing is rolled back: if the second of three lines throws, the first keeps its effect,
      // the third does not run, and OnRefresh is still raised.
      break;
    }
  }
  OnRefresh.raise();
  if (failed)
    engine::log::error("Cmd failed:\n" + failed->word + " " + failed->value + "\n" + failure);
}

// A named struct so that the header can make it a friend: it needs access to the private Init and
// RefreshOther.
struct AutoAdSettingsRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<AutoAdSettings>("AutoAdSettings")
        .base<engine::Behaviour>()
        .field("模拟激励", &AutoAdSettings::模拟激励)
        .field("platform", &AutoAdSettings::platform)
        .field("isRongYao", &AutoAdSettings::isRongYao)
        .field("eyePanel", &AutoAdSettings::eyePanel)
        .property("Platform", &AutoAdSettings::Platform, &AutoAdSettings::Platform)
        .property("IsRongYao", &AutoAdSettings::IsRongYao, &AutoAdSettings::IsRongYao)
        .property("EyePanelActive", &AutoAdSettings::EyePanelActive, &AutoAdSettings::EyePanelActive)
        .staticProperty<AutoAdSettings>("Instance", &AutoAdSettings::Instance, nullptr)
        .event("OnRefresh", Access::Public, true)
        .method("Receiver", &AutoAdSettings::Receiver)
        .method("Init", &AutoAdSettings::Init, Access::Private)
        .method("RefreshOther", &AutoAdSettings::RefreshOther, Access::Private);
  }
};

namespace {
const bool registered = [] {
  AutoAdSettingsRegistration::run();
  return true;
}();
}  // namespace

// Command messages come from the native host, so any bytes must be handled without harm: every
// message is cut into lines that hold no line break, whose word holds no space; the settings are
// refreshed exactly once per message, whatever it holds; only "SetPlatform" lines change the
// platform and only "EyePanel" lines the panel.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "publisher/AutoAdSettings.h"
#include "publisher/CmdManager.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "native commands: %s\n", what);
  std::abort();
}

// An SDK that only counts: the fuzzer sends millions of messages, and a record would grow.
class CountingSdk final : public engine::ads::AdSdk {
 public:
  int reinitialised = 0;
  void showInterstitial(const engine::ads::AdArguments&) override {}
  void showInterstitial2(const engine::ads::AdArguments&) override {}
  void showBox(const engine::ads::AdArguments&) override {}
  void showOpenReward(const std::optional<engine::ads::AdArguments>&) override {}
  void showRewardVideo(const engine::ads::AdArguments&) override {}
  void toast(const std::string&, double, std::optional<engine::Color>) override {}
  engine::ads::SalesPlatform platform() const override { return platform_; }
  void platform(engine::ads::SalesPlatform p) override { platform_ = p; }
  void reinitialise() override { ++reinitialised; }

 private:
  engine::ads::SalesPlatform platform_{0};
};

struct World {
  engine::Engine engine;
  CountingSdk* sdk = new CountingSdk;
  AutoAdSettings* settings = nullptr;
  engine::SceneObject* panel = nullptr;
  World() {
    engine::log::setConsole(false);
    engine::ads::attach(engine, std::unique_ptr<engine::ads::AdSdk>(sdk));
    panel = &engine.keptScene().createObject("Panel");
    settings = engine.keptScene().createObject("Settings").addComponent<AutoAdSettings>();
    settings->eyePanel = panel;
  }
};

World& world() {
  static World w;
  return w;
}

bool mentions(const std::string& text, const std::string& word) {
  for (const AdEvent::CmdManager::Line& line : AdEvent::CmdManager::Lines(text))
    if (line.word == word) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string message(reinterpret_cast<const char*>(data), size);
  for (const AdEvent::CmdManager::Line& line : AdEvent::CmdManager::Lines(message)) {
    if (line.word.find_first_of(" \r\n") != std::string::npos) broken("a word with a space or a line break");
    if (line.value.find_first_of("\r\n") != std::string::npos) broken("a value with a line break");
    if (line.word.size() + line.value.size() >= message.size() + 1) broken("a line longer than its message");
  }

  World& w = world();
  const auto platform = w.settings->platform;
  const bool shown = w.panel->activeSelf();
  const int before = w.sdk->reinitialised;
  w.settings->Receiver(message);
  if (w.sdk->reinitialised != before + 1) broken("not refreshed exactly once");
  if (w.sdk->platform() != w.settings->platform) broken("the SDK does not have the settings' platform");
  if (w.settings->platform != platform && !mentions(message, "SetPlatform")) broken("the platform changed by itself");
  if (w.panel->activeSelf() != shown && !mentions(message, "EyePanel")) broken("the panel changed by itself");
  return 0;
}

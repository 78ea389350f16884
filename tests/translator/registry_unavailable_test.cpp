// The registry in a program that lacks the game's own component types: the configured list
// names types the member model does not have, so setting up the registry fails its check, and
// the registry stays unusable for the whole run, with the check's message at every use.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "translator/translator_manager.h"
#include "translator/translator_utils.h"

namespace {

using AdTranslator::TranslatorManager;
using AdTranslator::TranslatorUnavailable;
using AdTranslator::TranslatorUtils;

template <class F>
std::string unavailableMessage(F use) {
  try {
    use();
  } catch (const TranslatorUnavailable& e) {
    return e.what();
  }
  return "(no TranslatorUnavailable)";
}

TEST(RegistryUnavailable, AFailedCheckLeavesEveryUseFailingWithItsMessage) {
  engine::log::setConsole(false);
  engine::log::Capture log;
  EXPECT_EQ(unavailableMessage([] { TranslatorManager::Config(); }), "非法参数");
  // Set up once: the cause is logged once, naming the types the member model lacks.
  bool named = false;
  for (const std::string& line : log.messages())
    named = named || (line.find("非法参数") != std::string::npos &&
                      line.find("\"interak\"") != std::string::npos &&
                      line.find("\"dmanagerkeren\"") != std::string::npos);
  EXPECT_TRUE(named) << "the set-up error names the missing types";
  EXPECT_EQ(unavailableMessage([] { TranslatorManager::Config(); }), "非法参数");
  EXPECT_EQ(
      unavailableMessage([] { TranslatorUtils::Translate(std::optional<std::string>("abc")); }),
      "非法参数");

  engine::Engine e(engine::EngineOptions{LAMPLIGHT_FIXTURES "/data", "", 0});
  engine::Scene scene(e, "s");
  engine::SceneObject& object = scene.createObject("Label");
  EXPECT_EQ(unavailableMessage([&] { TranslatorUtils::Translate(&object); }), "非法参数");

  // The start-up hook fails the same way; the engine logs it and starts all the same.
  log.clear();
  e.start("missing-scene");
  EXPECT_TRUE(log.contains("start-up hook TranslatorManager.Init failed: 非法参数"));
}

}  // namespace

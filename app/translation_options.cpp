/*
 * Connects the command line to the translator: it lists the known codes, sets the language of the
 * launch, and builds and prints the coverage report.
 */
#include "app/translation_options.h"

#include <iostream>

#include "engine/core/engine.h"
#include "engine/platform/headless_driver.h"
#include "translator/report/translation_report.h"
#include "translator/translator_manager.h"

namespace lamplight {

std::vector<std::string> languageCodes() {
  std::vector<std::string> codes;
  for (const AdTranslator::TranslationLanguage& language : AdTranslator::Languages())
    codes.emplace_back(language.code);
  return codes;
}

void chooseLaunchLanguage(const std::string& code) {
  // Null stands for no choice on the command line.
  AdTranslator::TranslatorManager::LanguageForThisLaunch(
      code.empty() ? nullptr : AdTranslator::FindLanguage(code));
}

int translationReport(const std::string& resources) {
  // This engine exists only for the report; the services of a normal run are not attached here.
  engine::Engine engine(engine::EngineOptions{resources, "", 0});
  const AdTranslator::TranslationReport report =
      AdTranslator::BuildTranslationReport(engine, engine::Resources(resources));
  AdTranslator::PrintTranslationReport(report, std::cout);
  // A failed report shares its status with a failed validation.
  return report.passed() ? engine::platform::exitOk : engine::platform::exitCannotLoad;
}

}  // namespace lamplight

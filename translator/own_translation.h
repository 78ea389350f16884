// The mark of a text field that its own component translates, once, on its first frame, through
// TranslatorUtils::Translate, instead of leaving it to the translator component's configured
// list (a hint that swaps between texts as the player changes device, say). The coverage report
// counts such texts as reached, so the shipped tables must hold them like any other.
#pragma once

#include <string>

#include "engine/reflect/type.h"

namespace AdTranslator {

class OwnTranslation final : public engine::reflect::Mark {
 public:
  std::string toString() const override { return "OwnTranslation"; }
};

}  // namespace AdTranslator

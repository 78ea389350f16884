/*
 * Tells a usable token path from a missing or blank one, and renders the mark as text.
 */
#include "translator/translate_attribute.h"

#include "translator/white_space.h"

namespace AdTranslator {

bool TranslateAttribute::HasToken() const { return tokenPath_ && !isBlank(*tokenPath_); }

std::string TranslateAttribute::toString() const {
  return tokenPath_ ? "Translate(" + *tokenPath_ + ")" : "Translate";
}

}  // namespace AdTranslator

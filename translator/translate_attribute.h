// The translate mark: attached to a static field or property of one of the game's own types, it
// makes that member's texts part of the start-up translation. Marks on instance members have no
// effect anywhere. Attach it at most once per member:
//
//   Class<Notices>("Notices")
//       .staticField("title", &Notices::title)
//       .mark(std::make_shared<AdTranslator::TranslateAttribute>())
//       .staticField("lines", &Notices::lines)
//       .mark(std::make_shared<AdTranslator::TranslateAttribute>("[Iter]"));
#pragma once

#include <optional>
#include <string>

#include "engine/reflect/type.h"

namespace AdTranslator {

class TranslateAttribute final : public engine::reflect::Mark {
 public:
  TranslateAttribute() = default;
  explicit TranslateAttribute(std::optional<std::string> tokenPath) : tokenPath_(std::move(tokenPath)) {}

  // The token path from the marked member's value to its text places; missing or blank when the
  // member itself is the text place.
  const std::optional<std::string>& TokenPath() const { return tokenPath_; }
  // True when TokenPath holds a character that is not white space.
  bool HasToken() const;

  std::string toString() const override;

 private:
  std::optional<std::string> tokenPath_;
};

}  // namespace AdTranslator

/*
 * Makes handles whose producer captures this record's address and copies its text when run, and
 * registers that text field by name.
 */
#include "translator/localized_string.h"

namespace AdTranslator {

AsyncOperationHandle<std::optional<std::string>> LocalizedString::GetLocalizedStringAsync() {
  return AsyncOperationHandle<std::optional<std::string>>([this] { return localized; });
}

namespace {
const bool registered = [] {
  engine::reflect::Class<LocalizedString>("LocalizedString").field("localized", &LocalizedString::localized);
  return true;
}();
}  // namespace

}  // namespace AdTranslator

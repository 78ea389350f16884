// Any table and any texts: loading and lookups never misbehave, whatever the bytes (broken UTF-8
// included). The input is a table, then optionally a NUL byte and texts to look up, separated by
// NUL bytes. Checked: every key of the table reads back as its first line's value, with the plain
// spaces around the text kept; a text without an entry comes back trimmed, and trimming is a
// substring of the text that trimming leaves alone; blank texts come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "translator/translation_dictionary.h"
#include "translator/translator_entry.h"
#include "translator/white_space.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "translation lookup: %s\n", what);
  std::abort();
}

void checkText(const AdTranslator::TranslationDictionary& dictionary, const std::string& source) {
  using AdTranslator::TranslationDictionary;
  const std::optional<std::string> result = dictionary.translate(source);
  if (!result) broken("a present text gave a missing one");
  if (AdTranslator::isBlank(source)) {
    if (*result != source) broken("a blank text changed");
    return;
  }
  const std::string_view key = TranslationDictionary::trimmed(source);
  if (key.empty() || source.find(key) == std::string::npos)
    broken("trimming is not a part of the text");
  if (TranslationDictionary::trimmed(key) != key) broken("trimming twice trims more");
  if (!dictionary.find(key) && *result != key)
    broken("a text without an entry did not come back trimmed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using AdTranslator::TranslationDictionary;
  using AdTranslator::TranslatorEntry;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string table(input.substr(0, nul));

  const TranslationDictionary dictionary = TranslationDictionary::FromTable(table);
  std::unordered_set<std::string> seen;
  for (const TranslatorEntry& entry : TranslatorEntry::Deserialize(table)) {
    if (!seen.insert(entry.key).second) continue;  // a later line of the same key
    const std::string* value = dictionary.find(entry.key);
    if (!value || *value != entry.value) broken("a key does not give its first line's value");
    if (AdTranslator::isBlank(entry.key) || TranslationDictionary::trimmed(entry.key) != entry.key)
      continue;
    if (*dictionary.translate(" " + entry.key + "  ") != " " + entry.value + "  ")
      broken("the spaces around a translated text were not kept");
  }
  if (seen.size() != dictionary.size())
    broken("the dictionary holds another number of keys than the table");

  for (std::size_t start = nul; start != std::string_view::npos && start < input.size();) {
    const std::size_t end = input.find('\0', start + 1);
    checkText(dictionary, std::string(input.substr(
                              start + 1, end == std::string_view::npos ? end : end - start - 1)));
    start = end;
  }
  return 0;
}

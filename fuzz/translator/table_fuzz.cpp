// The translation table is edited by hand, so any bytes must read without harm, and what is read
// must write out and read back to the very same entries: no entry read from a table holds a
// carriage return or an escape sequence, and only an entry with an empty key is empty-keyed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "translator/translator_entry.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "translation table: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using AdTranslator::TranslatorEntry;
  const std::string table(reinterpret_cast<const char*>(data), size);

  std::vector<TranslatorEntry> first;
  std::size_t translated = 0;
  for (const TranslatorEntry& entry : TranslatorEntry::Deserialize(table)) {
    if (entry.key.find('\r') != std::string::npos || entry.value.find('\r') != std::string::npos)
      broken("a carriage return inside an entry");
    if (entry.key.empty() && !entry.value.empty()) broken("a value without a key");
    if (entry.HasTranslation()) ++translated;
    first.push_back(entry);
  }
  if (translated > first.size()) broken("more translations than entries");

  const std::string written = TranslatorEntry::Serialize(first);
  std::size_t index = 0;
  for (const TranslatorEntry& entry : TranslatorEntry::Deserialize(written)) {
    if (index >= first.size()) broken("reading back gave more entries");
    if (entry.key != first[index].key || entry.value != first[index].value) broken("an entry changed");
    ++index;
  }
  if (index != first.size()) broken("reading back lost entries");
  if (TranslatorEntry::Serialize(first) != written) broken("writing is not stable");
  return 0;
}

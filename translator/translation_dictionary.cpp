#include "translator/translation_dictionary.h"

#include "translator/translator_entry.h"
#include "translator/white_space.h"

namespace AdTranslator {
namespace {

std::size_t countSpaces(std::string_view text, bool fromEnd) {
  std::size_t n = 0;
  while (n < text.size() && text[fromEnd ? text.size() - 1 - n : n] == ' ') ++n;
  return n;
}

}  // namespace

TranslationDictionary TranslationDictionary::FromTable(std::string table) {
  TranslationDictionary dictionary;
  // About one entry per 40 bytes of a table of game texts; reserving saves the rehashes.
  dictionary.map_.reserve(table.size() / 40 + 1);
  for (const TranslatorEntry& entry : TranslatorEntry::Deserialize(std::move(table)))
    dictionary.add(entry.key, entry.value);
  return dictionary;
}

bool TranslationDictionary::add(std::string key, std::string value) {
  return map_.try_emplace(std::move(key), std::move(value)).second;
}

const std::string* TranslationDictionary::find(std::string_view key) const {
  const auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

std::string_view TranslationDictionary::trimmed(std::string_view text) {
  // White space is whole code points: walk forwards once, remembering where the first and the
  // last character that is not white space lie.
  std::size_t first = text.size();
  std::size_t end = 0;
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    if (!isWhiteSpace(decodeCodePoint(text, position))) {
      if (first == text.size()) first = start;
      end = position;
    }
  }
  return first < end ? text.substr(first, end - first) : std::string_view();
}

std::optional<std::string> TranslationDictionary::translate(
    const std::optional<std::string>& source) const {
  if (!source || isBlank(*source)) return source;
  const std::string_view key = trimmed(*source);
  const std::string* translation = find(key);
  if (!translation) return std::string(key);
  const std::size_t leading = countSpaces(*source, false);
  const std::size_t trailing = countSpaces(*source, true);
  std::string out;
  out.reserve(leading + translation->size() + trailing);
  out.append(leading, ' ').append(*translation).append(trailing, ' ');
  return out;
}

}  // namespace AdTranslator

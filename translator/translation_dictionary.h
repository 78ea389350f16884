// The translations of one table: source text (a table key) to its replacement, and the lookup
// rules that every translated text goes through.
//
// Keys are compared byte for byte (case-sensitive, no normalisation). When a table holds a key
// on several lines, the first line wins and later ones are skipped without a message. Entries
// with an empty value are kept like any other: such a text translates to nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace AdTranslator {

class TranslationDictionary {
 public:
  TranslationDictionary() = default;
  // The entries of a whole table (the format of TranslatorEntry), in line order.
  static TranslationDictionary FromTable(std::string table);

  // Adds key -> value unless the key is present already; true when it was added.
  bool add(std::string key, std::string value);
  void clear() { map_.clear(); }
  std::size_t size() const { return map_.size(); }

  // The translation stored under exactly `key`, or nullptr.
  const std::string* find(std::string_view key) const;

  // The lookup of one text:
  //  - missing, empty or white-space-only texts come back unchanged;
  //  - otherwise the text is trimmed of Unicode white space at both ends and the trimmed text is
  //    the key; without an entry the trimmed text comes back (its surrounding white space gone);
  //  - with an entry, the translation comes back between as many plain spaces (U+0020) as the
  //    text began and ended with. Other white space (tabs, line breaks, no-break spaces) is not
  //    restored.
  std::optional<std::string> translate(const std::optional<std::string>& source) const;

  // `text` without the Unicode white space at its ends.
  static std::string_view trimmed(std::string_view text);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> map_;
};

}  // namespace AdTranslator

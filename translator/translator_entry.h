// One line of the translation table: a source text exactly as the game's data holds it, and the
// text that replaces it.
//
// The table is plain UTF-8 text. Reading it: cut at every carriage return and every line feed
// (empty pieces dropped, so any line end works and blank lines vanish); cut each line at every
// comma (empty pieces dropped); the first piece is the key, the second the value, further pieces
// are ignored; then undo the two escapes. There is no header, no comment, no quoting and no
// trimming. Writing it: "escaped key,escaped value" per entry, lines joined by single line feeds,
// none after the last.
//
// The escapes, applied in this order both ways: line feed <-> backslash n, comma <-> backslash x.
// A backslash before anything else is an ordinary character, and there is no escape for the
// backslash itself or for a carriage return, so a text holding a carriage return, or backslash
// followed by n or x, does not read back as it was written.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "translator/sequence.h"

namespace AdTranslator {

class TranslatorEntry final {
 public:
  static constexpr std::string_view Split = ",";
  // (plain text, escaped form), in the order in which Encode and Decode apply them.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> Replace{{
      {"\n", "\\n"},
      {",", "\\x"},
  }};

  // A missing key or value is stored as the empty text.
  TranslatorEntry(std::optional<std::string> key, std::optional<std::string> value);

  std::string key;
  std::string value;

  // True when `value` holds at least one character that is not Unicode white space.
  bool HasTranslation() const;

  // The entry's table line, without a line end.
  std::string ToString() const;

  // Missing in, missing out.
  static std::optional<std::string> Encode(const std::optional<std::string>& text);
  static std::optional<std::string> Decode(const std::optional<std::string>& text);

  // One table line (without its line end) to an entry; never fails.
  static TranslatorEntry FromString(std::string_view line);

  // The entries' lines in the given order, joined by single line feeds.
  template <class Entries>
  static std::string Serialize(const Entries& entries) {
    std::string table;
    bool first = true;
    for (const TranslatorEntry& entry : entries) {
      if (!first) table += '\n';
      first = false;
      entry.appendLine(table);
    }
    return table;
  }

  // The entries of a whole table, in line order, parsed line by line as the caller walks the
  // sequence; walking it again parses the text again. The sequence keeps its own copy of the text.
  static Sequence<TranslatorEntry> Deserialize(std::string text);

  // Entries are the same when their keys are: the value plays no part.
  friend bool operator==(const TranslatorEntry& a, const TranslatorEntry& b) { return a.key == b.key; }

 private:
  void appendLine(std::string& out) const;
};

}  // namespace AdTranslator

template <>
struct std::hash<AdTranslator::TranslatorEntry> {
  std::size_t operator()(const AdTranslator::TranslatorEntry& entry) const noexcept {
    return std::hash<std::string>{}(entry.key);
  }
};

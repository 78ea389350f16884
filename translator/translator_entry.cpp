/*
 * Converts between entries and escaped table lines. Reading is lazy: each walk of the sequence
 * from Deserialize cuts the shared text into lines, and FromString cuts a line into fields. Fields
 * are decoded only after the cutting, so an escaped comma cannot split one.
 */
#include "translator/translator_entry.h"

#include <memory>

#include "translator/white_space.h"

namespace AdTranslator {
namespace {

// Both escapes are a backslash and one letter, and neither plain text is a backslash, so the two
// ordered replacements never interact: one left-to-right pass gives the same result.
void appendEncoded(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == ',')
      out += "\\x";
    else
      out += c;
  }
}

std::string decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // `done` marks the start of the stretch not yet copied. For a\xb the backslash is at 1: "a" and
  // a comma are appended, `done` becomes 3, and the final append adds "b".
  std::size_t done = 0;
  // Copies the stretches between backslashes whole; tables hold few escapes.
  for (std::size_t slash = text.find('\\'); slash != std::string_view::npos; slash = text.find('\\', slash + 1)) {
    if (slash + 1 >= text.size()) break;
    const char next = text[slash + 1];
    // `done` stays put here, so the backslash is copied later as an ordinary character. The search
    // resumes at the very next character, so two backslashes and an n become one backslash and a
    // line feed.
    if (next != 'n' && next != 'x') continue;
    out.append(text.data() + done, slash - done);
    out += next == 'n' ? '\n' : ',';
    done = slash + 2;
    ++slash;
  }
  out.append(text.data() + done, text.size() - done);
  return out;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The pointer is taken by value so that the coroutine's frame shares ownership of the text; `text`
// views into it across every suspension.
Walk<TranslatorEntry> deserializeWalk(std::shared_ptr<const std::string> table) {
  const std::string_view text = *table;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = start;
    while (stop < text.size() && !isLineEnd(text[stop])) ++stop;
    if (stop > start) co_yield TranslatorEntry::FromString(text.substr(start, stop - start));
    start = stop + 1;
  }
}

}  // namespace

TranslatorEntry::TranslatorEntry(std::optional<std::string> key, std::optional<std::string> value)
    : key(key ? std::move(*key) : std::string()), value(value ? std::move(*value) : std::string()) {}

bool TranslatorEntry::HasTranslation() const { return !isBlank(value); }

std::string TranslatorEntry::ToString() const {
  std::string line;
  appendLine(line);
  return line;
}

void TranslatorEntry::appendLine(std::string& out) const {
  appendEncoded(out, key);
  out += Split;
  appendEncoded(out, value);
}

std::optional<std::string> TranslatorEntry::Encode(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string out;
  out.reserve(text->size());
  appendEncoded(out, *text);
  return out;
}

std::optional<std::string> TranslatorEntry::Decode(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return decoded(*text);
}

TranslatorEntry TranslatorEntry::FromString(std::string_view line) {
  std::string_view fields[2];
  std::size_t found = 0;
  std::size_t start = 0;
  // Empty pieces do not use up a field: ",a,,b,c" gives key "a" and value "b", while "a," leaves
  // the value empty.
  while (found < 2 && start <= line.size()) {
    std::size_t end = line.find(Split, start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) fields[found++] = line.substr(start, end - start);
    start = end + 1;
  }
  return TranslatorEntry(decoded(fields[0]), decoded(fields[1]));
}

Sequence<TranslatorEntry> TranslatorEntry::Deserialize(std::string text) {
  auto table = std::make_shared<const std::string>(std::move(text));
  return Sequence<TranslatorEntry>([table] { return deserializeWalk(table); });
}

}  // namespace AdTranslator

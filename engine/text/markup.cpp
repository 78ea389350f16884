#include "engine/text/markup.h"

#include <algorithm>
#include <iterator>

namespace engine::text {

namespace {

struct Entry {
  std::string_view name;
  TagKind kind;
  bool needsValue;  // a style that is a value: without one the tag is text
};

constexpr Entry table[] = {
    {"b", TagKind::Bold, false},      {"i", TagKind::Italic, false},
    {"u", TagKind::Underline, false}, {"s", TagKind::Strike, false},
    {"color", TagKind::Color, true},  {"size", TagKind::Size, true},
    {"alpha", TagKind::Alpha, true},  {"mark", TagKind::Mark, true},
    {"sub", TagKind::Sub, false},     {"sup", TagKind::Sup, false},
    {"font", TagKind::Font, true},    {"align", TagKind::Align, true},
    {"br", TagKind::Break, false},
};

// Letter case of ASCII only: tag names are ASCII, and the result must not hang on the locale.
bool equalsNoCase(std::string_view lowerCase, std::string_view text) {
  if (lowerCase.size() != text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerCase[i]) return false;
  }
  return true;
}

// The tag from text[at] == '<' to text[close] == '>', the first '>' after it.
bool readBetween(std::string_view text, std::size_t at, std::size_t close, Tag& tag) {
  std::string_view inside = text.substr(at + 1, close - at - 1);
  if (inside.find('<') != std::string_view::npos) return false;
  const bool closing = !inside.empty() && inside.front() == '/';
  if (closing) inside.remove_prefix(1);
  const std::size_t eq = inside.find('=');
  if (closing && eq != std::string_view::npos) return false;
  const std::string_view name = inside.substr(0, eq);
  const Entry* entry = std::find_if(std::begin(table), std::end(table),
                                    [&](const Entry& e) { return equalsNoCase(e.name, name); });
  if (entry == std::end(table)) return false;
  std::string_view value = eq == std::string_view::npos ? std::string_view() : inside.substr(eq + 1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!closing && value.empty() && entry->needsValue) return false;
  tag.kind = entry->kind;
  tag.name = entry->name;
  tag.value = value;
  tag.closing = closing;
  tag.offset = at;
  tag.length = close - at + 1;
  return true;
}

}  // namespace

std::string_view tagName(TagKind kind) {
  for (const Entry& e : table)
    if (e.kind == kind) return e.name;
  return {};
}

bool readTag(std::string_view text, std::size_t at, Tag& tag) {
  if (at >= text.size() || text[at] != '<') return false;
  const std::size_t close = text.find('>', at + 1);
  return close != std::string_view::npos && readBetween(text, at, close, tag);
}

bool MarkupReader::tagAt(std::size_t at, Tag& tag) {
  // The first '>' after one '<' is the first after every later '<' before it: look once.
  if (close_ != std::string_view::npos && close_ <= at) close_ = text_.find('>', at + 1);
  return close_ != std::string_view::npos && readBetween(text_, at, close_, tag);
}

bool MarkupReader::next(Token& token) {
  if (at_ >= text_.size()) return false;
  token.offset = at_;
  if (markup_ && text_[at_] == '<' && tagAt(at_, token.tag)) {
    token.kind = Token::Kind::Tag;
    token.length = token.tag.length;
  } else {
    // A run ends before the next '<' (which may begin a tag) or at the end.
    std::size_t end = markup_ ? text_.find('<', at_ + 1) : std::string_view::npos;
    if (end == std::string_view::npos) end = text_.size();
    token.kind = Token::Kind::Text;
    token.length = end - at_;
  }
  token.text = text_.substr(token.offset, token.length);
  at_ += token.length;
  return true;
}

}  // namespace engine::text

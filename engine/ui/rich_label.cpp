#include "engine/ui/rich_label.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::ui {

namespace {

constexpr std::array<std::string_view, 13> known = {"b",   "i",    "u",   "s",    "color", "size", "alpha",
                                                    "mark", "sub", "sup", "font", "align", "br"};

bool knownTag(std::string_view name) { return std::find(known.begin(), known.end(), name) != known.end(); }

// Reads one tag starting at text[at] == '<'; false when it is not markup.
bool readTag(std::string_view text, std::size_t at, RichLabel::Tag& tag) {
  std::size_t close = text.find('>', at + 1);
  if (close == std::string_view::npos) return false;
  std::string_view inside = text.substr(at + 1, close - at - 1);
  if (inside.find('<') != std::string_view::npos) return false;
  tag.closing = !inside.empty() && inside.front() == '/';
  if (tag.closing) inside.remove_prefix(1);
  std::size_t eq = inside.find('=');
  std::string name(inside.substr(0, eq));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!knownTag(name)) return false;
  if (tag.closing && eq != std::string_view::npos) return false;
  std::string value = eq == std::string_view::npos ? std::string() : std::string(inside.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  // Tags that style a run need a value where the style is a value.
  if (!tag.closing && value.empty() && (name == "color" || name == "size" || name == "alpha" || name == "mark" ||
                                        name == "font" || name == "align"))
    return false;
  tag.name = std::move(name);
  tag.value = std::move(value);
  tag.offset = at;
  tag.length = close - at + 1;
  return true;
}

}  // namespace

std::vector<RichLabel::Tag> RichLabel::tags(std::string_view text) {
  std::vector<Tag> out;
  for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    Tag tag;
    if (readTag(text, i, tag)) {
      i += tag.length - 1;
      out.push_back(std::move(tag));
    }
  }
  return out;
}

std::string RichLabel::stripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (const Tag& t : tags(text)) {
    out.append(text.substr(from, t.offset - from));
    if (t.name == "br" && !t.closing) out.push_back('\n');
    from = t.offset + t.length;
  }
  out.append(text.substr(from));
  return out;
}

namespace {
const bool registered = [] {
  reflect::Class<RichLabel>("RichLabel")
      .module("engine")
      .base<TextGraphic>()
      .property("text", [](RichLabel& l) { return l.text(); }, [](RichLabel& l, std::string t) { l.text(std::move(t)); })
      .field("richText", &RichLabel::richText);
  return true;
}();
}  // namespace

}  // namespace engine::ui

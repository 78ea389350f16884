/*
 * Walks the tokens of a marked-up text, either collecting its tags or keeping what is drawn, and
 * registers the label type.
 */
#include "engine/ui/rich_label.h"

namespace engine::ui {

std::vector<RichLabel::Tag> RichLabel::tags(std::string_view text) {
  std::vector<Tag> out;
  text::MarkupReader reader(text);
  for (text::Token token; reader.next(token);)
    if (token.kind == text::Token::Kind::Tag) out.push_back(token.tag);
  // The tags' values still point into the caller's text, which must outlive them.
  return out;
}

std::string RichLabel::stripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  text::MarkupReader reader(text);
  for (text::Token token; reader.next(token);) {
    // A closing break tag adds nothing, and other tags are dropped.
    if (token.kind == text::Token::Kind::Text)
      out.append(token.text);
    else if (token.tag.kind == text::TagKind::Break && !token.tag.closing)
      out.push_back('\n');
  }
  return out;
}

namespace {
const bool registered = [] {
  reflect::Class<RichLabel>("RichLabel")
      .module("engine")
      .base<TextGraphic>()
      .property("text", &RichLabel::text, &RichLabel::text)
      .field("richText", &RichLabel::richText);
  return true;
}();
}  // namespace

}  // namespace engine::ui

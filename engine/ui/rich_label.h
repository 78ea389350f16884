// The rich-text label: its text may carry markup tags that style runs of it, such as
// <b>bold</b>, <i>italic</i>, <u>, <s>, <color=#ff0000>, <color=red>, <size=30>, <alpha=#80>,
// <mark=#ffff0080>, <sub>, <sup>, <font="name">, <align=center> and <br> (engine/text/markup.h
// holds the table and reads them). The tags stay in `text` (what scene data, translations and
// game code read and write); they are not drawn. Anything in angle brackets that is not one of
// these tags is drawn as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/markup.h"
#include "engine/ui/text_graphic.h"

namespace engine::ui {

class RichLabel : public TextGraphic {
 public:
  bool richText = true;  // off: markup is drawn as written

  // A piece of markup: its kind, name ("color") and value ("red", "" for none), whether it
  // closes ("</color>"), and its place in the text (byte offset and length). The value is a view
  // into the text that was read.
  using Tag = text::Tag;
  // The markup tags of a text, in order.
  static std::vector<Tag> tags(std::string_view text);
  // The text without its markup; <br> becomes a line break.
  static std::string stripMarkup(std::string_view text);

  std::string visibleText() const override { return richText ? stripMarkup(text()) : text(); }
};

}  // namespace engine::ui

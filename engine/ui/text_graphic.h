// The base of the labels: a text drawn in its rectangle with a font, a size and an alignment.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAlignment {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class TextGraphic : public Graphic {
 public:
  std::string font;   // the font's name in the resource folder; empty: the default font
  int fontSize = 14;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wordWrap = true;

  const std::string& text() const { return text_; }
  void text(std::string t) { text_ = std::move(t); }
  // The text itself, to change a little of it in place: for a writer that grows a long text in
  // small steps (the dialog's typewriter) without copying all of it each time.
  std::string& editText() { return text_; }
  // The characters that are drawn (markup removed where the label reads it).
  virtual std::string visibleText() const { return text_; }

 protected:
  TextGraphic() = default;

 private:
  std::string text_;
};

}  // namespace engine::ui

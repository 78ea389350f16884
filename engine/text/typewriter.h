// Types a line out one visible character at a time into a text that is shown meanwhile (the
// dialog's label).
//
// A character is a whole code point (a byte of invalid UTF-8 counts as one, see utf8.h). With
// markup, a tag is no character: it appears whole, in the step of the character after it, and
// what is shown after each step is the line's beginning followed by the closing tags of the runs
// still open there, so it is always valid markup that styles its characters as the whole line
// will. Tags after the last character appear once the line is finished; the shown text is then
// the line itself, byte for byte.
//
// Cost: a step appends to the shown text in place and costs what it adds (the character and the
// tags before it) plus the closing tags of the open runs; never the length of the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/markup.h"

namespace engine::text {

class Typewriter {
 public:
  // The line must outlive the typewriter and stay unchanged. With `markup` off, tags are
  // characters like any other (a label that draws markup as written).
  Typewriter(std::string_view line, bool markup);

  // Moves on to the next visible character; false when the line has none left.
  bool advance();
  // Takes the rest of the line as typed: the tags after the last character, or the whole line.
  void finish();
  // Characters typed so far.
  std::size_t typed() const { return typed_; }

  // Brings `shown` up to date: what the previous show() wrote into it stays and only the
  // difference is written. A text that something else has changed meanwhile (its size differs
  // from what was written) is written again whole.
  void show(std::string& shown);

 private:
  std::string_view line_;
  MarkupReader reader_;
  std::size_t runEnd_ = 0;    // end of the run of text being typed
  std::size_t typedEnd_ = 0;  // bytes of the line typed
  std::size_t typed_ = 0;
  bool finished_ = false;
  std::vector<TagKind> open_;  // runs open at typedEnd_, innermost last
  std::size_t shownEnd_ = 0;   // typedEnd_ at the last show()
  std::size_t shownSize_ = 0;  // the shown text's size after it
};

}  // namespace engine::text

// The rich-text markup: the one table of tags and the one reader of them. The rich label strips
// them, the text layout styles runs by them, and the dialog's typewriter types around them.
//
// A tag is `<name>`, `<name=value>` or `</name>`, its name one of the table below in any letter
// case; a value may be quoted with " or '. Colour, size, alpha, mark, font and align need a value;
// a closing tag takes none. Anything else in angle brackets, and a '<' with no '>' after it, is
// not markup: it is text, drawn as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::text {

enum class TagKind : std::uint8_t {
  Bold,       // b
  Italic,     // i
  Underline,  // u
  Strike,     // s
  Color,      // color=#RRGGBB, color=red
  Size,       // size=30, size=+4, size=150%
  Alpha,      // alpha=#80
  Mark,       // mark=#ffff0080
  Sub,        // sub
  Sup,        // sup
  Font,       // font="name"
  Align,      // align=center
  Break,      // br: a line break, never closed
};

struct Tag {
  TagKind kind = TagKind::Bold;
  std::string_view name;   // the table's spelling, lower case ("color"), whatever the text's case
  std::string_view value;  // without its quotes, "" for none; a view into the text read
  bool closing = false;    // </name>
  std::size_t offset = 0;  // where the tag starts in the text ('<'), in bytes
  std::size_t length = 0;  // bytes from '<' to '>' inclusive
};

// The table's spelling of a kind ("color" for TagKind::Color).
std::string_view tagName(TagKind kind);
// Whether the kind styles a run that a closing tag ends: every kind but the line break.
constexpr bool opensRun(TagKind kind) { return kind != TagKind::Break; }

// The tag that starts at text[at]; false when no tag starts there (it is text).
bool readTag(std::string_view text, std::size_t at, Tag& tag);

// A piece of a text as markup splits it: a run of text with no tag in it, or one tag.
struct Token {
  enum class Kind : std::uint8_t { Text, Tag };
  Kind kind = Kind::Text;
  std::size_t offset = 0;  // bytes into the text
  std::size_t length = 0;  // never 0
  Tag tag;                 // for Kind::Tag
  std::string_view text;   // the token's own bytes
};

// Reads a text token by token, in one pass over it (each byte is looked at a bounded number of
// times, so reading costs the text's length even with many stray brackets). With `markup` off
// the whole text is one run. The text must outlive the reader.
class MarkupReader {
 public:
  explicit MarkupReader(std::string_view text, bool markup = true) : text_(text), markup_(markup) {}

  // The next token; false at the end.
  bool next(Token& token);
  // Bytes read so far.
  std::size_t position() const { return at_; }

 private:
  bool tagAt(std::size_t at, Tag& tag);

  std::string_view text_;
  bool markup_;
  std::size_t at_ = 0;
  std::size_t close_ = 0;  // the first '>' after the last '<' looked at (npos: there is none)
};

}  // namespace engine::text

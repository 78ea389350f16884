#include "engine/text/typewriter.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace engine::text {

Typewriter::Typewriter(std::string_view line, bool markup) : line_(line), reader_(line, markup) {}

bool Typewriter::advance() {
  if (finished_) return false;
  std::size_t at = typedEnd_;
  while (at >= runEnd_) {
    Token token;
    // Tags read past the last character change open_ but nothing shown: finish() shows the rest
    // of the line as it is.
    if (!reader_.next(token)) return false;
    if (token.kind == Token::Kind::Text) {
      runEnd_ = token.offset + token.length;
      at = token.offset;
      break;
    }
    const Tag& tag = token.tag;
    if (tag.closing) {
      // A closing tag ends the innermost open run of its kind; one that ends none changes nothing.
      auto it = std::find(open_.rbegin(), open_.rend(), tag.kind);
      if (it != open_.rend()) open_.erase(std::next(it).base());
    } else if (opensRun(tag.kind)) {
      open_.push_back(tag.kind);
    }
    at = token.offset + token.length;
  }
  typedEnd_ = at + characterLength(line_, at);
  ++typed_;
  return true;
}

void Typewriter::finish() {
  finished_ = true;
  typedEnd_ = line_.size();
  open_.clear();
}

void Typewriter::show(std::string& shown) {
  if (shown.size() != shownSize_) {
    shown.clear();
    shownEnd_ = 0;
  }
  shown.resize(shownEnd_);
  shown.append(line_.substr(shownEnd_, typedEnd_ - shownEnd_));
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    shown += "</";
    shown += tagName(*it);
    shown += '>';
  }
  shownEnd_ = typedEnd_;
  shownSize_ = shown.size();
}

}  // namespace engine::text

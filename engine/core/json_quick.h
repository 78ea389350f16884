// A quick reader of JSON text for the engine's JSON files (engine/core/json_text.h and
// engine/data/json_file.h use it), and a plain document builder for it.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/utf8.h"

namespace engine::detail {

// A reader of JSON text that hands what it reads to a SAX handler (as nlohmann's sax_parse calls
// one) in the order the library's parser would, a few times faster than that parser. It takes only
// what it can read exactly as the library does; at anything else (a syntax error, a \u escape, a
// number that is no 64-bit integer or finite double) read() gives false and the caller hands the
// text to the library's parser, for its reading and its messages. J is the document type whose
// numbers and strings the handler takes.
template <class J, class Handler>
class QuickJsonReader {
 public:
  QuickJsonReader(std::string_view text, Handler& handler)
      : source_(text), p_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

  bool read() {
    // The library skips a byte order mark.
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
    std::vector<char> open;  // '{' or '[' of each container being read, outermost first
    for (;;) {
      // A value is due.
      space();
      if (p_ == end_) return false;
      switch (*p_) {
        case '{':
        case '[': {
          const char opening = *p_++;
          const char closing = opening == '{' ? '}' : ']';
          opening == '{' ? handler_.start_object(static_cast<std::size_t>(-1))
                         : handler_.start_array(static_cast<std::size_t>(-1));
          space();
          if (p_ < end_ && *p_ == closing) {
            ++p_;
            opening == '{' ? handler_.end_object() : handler_.end_array();
            break;
          }
          open.push_back(opening);
          if (opening == '{' && !key()) return false;
          continue;
        }
        case '"':
          if (!string()) return false;
          handler_.string(text_);
          break;
        case 't':
          if (!literal("true")) return false;
          handler_.boolean(true);
          break;
        case 'f':
          if (!literal("false")) return false;
          handler_.boolean(false);
          break;
        case 'n':
          if (!literal("null")) return false;
          handler_.null();
          break;
        default:
          if (!number()) return false;
      }
      // A value ended: a comma and the next one, or the end of its container (and perhaps of
      // those around it), or the end of the text after the document's own value.
      for (;;) {
        space();
        if (open.empty()) return p_ == end_;
        if (p_ == end_) return false;
        const bool object = open.back() == '{';
        if (*p_ == ',') {
          ++p_;
          if (object && !key()) return false;
          break;
        }
        if (*p_ != (object ? '}' : ']')) return false;
        ++p_;
        object ? handler_.end_object() : handler_.end_array();
        open.pop_back();
      }
    }
  }

 private:
  void space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  // A member's key and its colon.
  bool key() {
    space();
    if (p_ == end_ || *p_ != '"' || !string()) return false;
    handler_.key(text_);
    space();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  // The string at p_ (its opening quote) into text_.
  bool string() {
    ++p_;
    text_.clear();
    const char* run = p_;  // characters taken as they stand since the last escape
    while (p_ < end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        text_.append(run, static_cast<std::size_t>(p_ - run));
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        // Well-formed UTF-8 only (RFC 3629), as the library demands.
        char32_t character;
        const std::size_t n = text::detail::readSequence(
            source_, static_cast<std::size_t>(p_ - source_.data()), character);
        if (n == 0) return false;
        p_ += n;
        continue;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      text_.append(run, static_cast<std::size_t>(p_ - run));
      if (++p_ == end_) return false;
      switch (*p_) {
        case '"':
          text_ += '"';
          break;
        case '\\':
          text_ += '\\';
          break;
        case '/':
          text_ += '/';
          break;
        case 'b':
          text_ += '\b';
          break;
        case 'f':
          text_ += '\f';
          break;
        case 'n':
          text_ += '\n';
          break;
        case 'r':
          text_ += '\r';
          break;
        case 't':
          text_ += '\t';
          break;
        default:
          return false;  // \u, and what is no escape
      }
      run = ++p_;
    }
    return false;
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // A number as JSON writes it: whole numbers as 64-bit integers (unsigned unless negative),
  // others as doubles.
  bool number() {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (digit(*p_)) {
      while (p_ < end_ && digit(*p_)) ++p_;
    } else {
      return false;
    }
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      if (++p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      if (++p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (whole && negative) {
      typename J::number_integer_t v = 0;
      if (auto [at, ec] = std::from_chars(start, p_, v); ec != std::errc() || at != p_)
        return false;
      handler_.number_integer(v);
    } else if (whole) {
      typename J::number_unsigned_t v = 0;
      if (auto [at, ec] = std::from_chars(start, p_, v); ec != std::errc() || at != p_)
        return false;
      handler_.number_unsigned(v);
    } else {
      typename J::number_float_t v = 0;
      if (auto [at, ec] = std::from_chars(start, p_, v);
          ec != std::errc() || at != p_ || !std::isfinite(v))
        return false;
      handler_.number_float(v, text_);
    }
    return true;
  }

  std::string_view source_;
  const char* p_;
  const char* end_;
  Handler& handler_;
  typename J::string_t text_;  // the string just read
};

// Builds the document that a QuickJsonReader, or the library's sax_parse, reads, as the library's
// own parser would build it: a key that appears twice keeps its first place and takes the later
// value. A builder that must hear of such keys overrides repeated(); place() names the object that
// holds the key.
//
// The values and keys of the objects and arrays being read wait on two stacks, and each object or
// array is made when it closes, at its final size: nothing is moved as it grows, and nothing holds
// room it does not use. Repeated keys are looked for (and repeated() called) in documents whose
// objects keep the order of the text; a sorted map finds them itself as it is filled, the later
// value standing.
template <class J>
class JsonDocumentBuilder {
 public:
  J document;

  bool null() { return put(J(nullptr)); }
  bool boolean(bool v) { return put(J(v)); }
  bool number_integer(typename J::number_integer_t v) { return put(J(v)); }
  bool number_unsigned(typename J::number_unsigned_t v) { return put(J(v)); }
  bool number_float(typename J::number_float_t v, const typename J::string_t&) { return put(J(v)); }
  bool string(typename J::string_t& v) { return put(J(std::move(v))); }
  bool binary(typename J::binary_t& v) { return put(J::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(typename J::string_t& key) {
    if constexpr (ordered) {
      Level& level = levels_.back();
      bool again = false;
      for (std::size_t k = level.firstKey; k < keys_.size() && !again; ++k) again = keys_[k] == key;
      keys_.push_back(std::move(key));
      if (again) {
        level.repeats = true;
        repeated(keys_.back());
      }
    } else {
      keys_.push_back(std::move(key));
    }
    return true;
  }

  // The path of the object being read, from the document down: "/objects/0/name", "/" for the
  // document itself.
  std::string place() const {
    std::string out;
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
      // The container of level i + 1 is the value being read in level i.
      const Level& inner = levels_[i + 1];
      out += "/" + (levels_[i].object ? keys_[inner.firstKey - 1]
                                      : std::to_string(inner.firstValue - levels_[i].firstValue));
    }
    return out.empty() ? "/" : out;
  }

 protected:
  ~JsonDocumentBuilder() = default;
  virtual void repeated(const typename J::string_t&) {}

 private:
  // Objects in the order of the text (nlohmann's ordered map), rather than sorted by key.
  static constexpr bool ordered = requires { typename J::object_t::Container; };

  // An object or array being read: where its values (and an object's keys) start on the stacks.
  struct Level {
    bool object = false;
    bool repeats = false;  // an object with a key that appears twice
    std::size_t firstValue = 0;
    std::size_t firstKey = 0;
  };

  bool put(J&& value) {
    if (levels_.empty())
      document = std::move(value);
    else
      values_.push_back(std::move(value));
    return true;
  }
  bool open(bool object) {
    levels_.push_back(Level{object, false, values_.size(), keys_.size()});
    return true;
  }
  bool close() {
    const Level level = levels_.back();
    levels_.pop_back();
    const auto values = values_.begin() + static_cast<std::ptrdiff_t>(level.firstValue);
    const std::size_t count = values_.size() - level.firstValue;
    J made(level.object ? J::value_t::object : J::value_t::array);
    if (!level.object) {
      auto& elements = made.template get_ref<typename J::array_t&>();
      elements.reserve(count);
      std::move(values, values_.end(), std::back_inserter(elements));
    } else {
      auto& members = made.template get_ref<typename J::object_t&>();
      auto key = keys_.begin() + static_cast<std::ptrdiff_t>(level.firstKey);
      if constexpr (ordered) members.reserve(count);
      for (auto value = values; value != values_.end(); ++value, ++key) {
        // In the order of the text with no key twice, no member need be looked for.
        if constexpr (ordered)
          if (!level.repeats) {
            members.J::object_t::Container::emplace_back(std::move(*key), std::move(*value));
            continue;
          }
        // A key twice keeps its first place and takes the last value.
        members[std::move(*key)] = std::move(*value);
      }
      keys_.resize(level.firstKey);
    }
    values_.resize(level.firstValue);
    return put(std::move(made));
  }

  std::vector<Level> levels_;  // outermost first
  std::vector<J> values_;
  std::vector<typename J::string_t> keys_;
};

// The plain document, for a reader that need not hear of repeated keys.
template <class J>
class PlainJsonDocument final : public JsonDocumentBuilder<J> {};

// Equal values of equal kinds all the way down, keys in the same order (J's own == takes 1 and
// 1.0, or 0.0 and -0.0, for the same): what the quick reader and the library's parser must agree
// on.
template <class J>
bool identicalJson(const J& a, const J& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !identicalJson(i.value(), j.value())) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!identicalJson(a[i], b[i])) return false;
    return true;
  }
  if (a.is_number_float()) {
    const auto x = a.template get<typename J::number_float_t>();
    const auto y = b.template get<typename J::number_float_t>();
    return std::signbit(x) == std::signbit(y) && x == y;
  }
  return a == b;
}

}  // namespace engine::detail

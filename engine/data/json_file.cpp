#include "engine/data/json_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/data/wording.h"

namespace engine::data {

namespace {

// Builds the document as the parser reads it, and names each key that appears twice in one
// object (the later value stands, where the first one stood). Each level of the stack is an object
// or array being read: for an object, the member whose value comes next.
class DocumentBuilder {
 public:
  DocumentBuilder(std::string_view text, std::vector<std::string>& problems)
      : text_(text), problems_(problems) {}

  Json document;
  std::string error;  // the parse error, once there is one

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
  bool string(Json::string_t& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(Json::value_t::object); }
  bool start_array(std::size_t) { return open(Json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& key) {
    Level& level = levels_.back();
    Json::object_t& members = level.container->get_ref<Json::object_t&>();
    auto [member, added] = members.emplace(key, nullptr);
    level.member = static_cast<std::size_t>(member - members.begin());
    if (!added) {
      // The place names keys of the file as they stand: one line whatever they hold.
      problems_.push_back(log::oneLine("the key " + wording::quote(key) +
                                       " appears twice in the object at " + place() +
                                       "; keep one"));
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = engine::detail::jsonProblem(text_, e);
    return false;
  }

 private:
  struct Level {
    Json* container = nullptr;
    std::size_t member = 0;  // objects: the member being read
  };

  // Where the value goes: the document, the end of the array being read, or the object's member.
  Json& slot() {
    if (levels_.empty()) return document;
    Level& level = levels_.back();
    if (level.container->is_array()) {
      Json::array_t& elements = level.container->get_ref<Json::array_t&>();
      elements.emplace_back();
      return elements.back();
    }
    return level.container->get_ref<Json::object_t&>().begin()[level.member].second;
  }

  template <class V>
  bool put(V&& value) {
    slot() = Json(std::forward<V>(value));
    return true;
  }

  bool open(Json::value_t kind) {
    Json& container = slot();
    container = Json(kind);
    levels_.push_back(Level{&container, 0});
    return true;
  }

  bool close() {
    levels_.pop_back();
    return true;
  }

  // The path of the object being read, from the document down: "/objects/0/name", "/" for the
  // document itself.
  std::string place() const {
    std::string out;
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
      const Json& c = *levels_[i].container;
      out += "/" + (c.is_array()
                        ? std::to_string(c.size() - 1)
                        : c.get_ref<const Json::object_t&>().begin()[levels_[i].member].first);
    }
    return out.empty() ? "/" : out;
  }

  std::string_view text_;
  std::vector<std::string>& problems_;
  std::vector<Level> levels_;
};

// The length of the UTF-8 sequence at `p` (before `end`) if it is a well-formed one of more than
// one byte (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF), else 0.
std::size_t utf8Sequence(const unsigned char* p, const unsigned char* end) {
  auto follows = [&](std::size_t i, unsigned char low, unsigned char high) {
    return p + i < end && p[i] >= low && p[i] <= high;
  };
  const unsigned char c = p[0];
  if (c >= 0xC2 && c <= 0xDF) return follows(1, 0x80, 0xBF) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : 0xBF;
    return follows(1, low, high) && follows(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
    return follows(1, low, high) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// A reader of JSON text that hands what it reads to a SAX handler in the order the library's
// parser would, a few times faster than that parser (see parseJsonTextQuickly for what it takes).
template <class Handler>
class QuickReader {
 public:
  QuickReader(std::string_view text, Handler& handler)
      : p_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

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
          ++p_;
          handler_.start_object(static_cast<std::size_t>(-1));
          space();
          if (p_ < end_ && *p_ == '}') {
            ++p_;
            handler_.end_object();
            break;
          }
          open.push_back('{');
          if (!key()) return false;
          continue;
        case '[':
          ++p_;
          handler_.start_array(static_cast<std::size_t>(-1));
          space();
          if (p_ < end_ && *p_ == ']') {
            ++p_;
            handler_.end_array();
            break;
          }
          open.push_back('[');
          continue;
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
        text_.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const std::size_t n = utf8Sequence(reinterpret_cast<const unsigned char*>(p_),
                                           reinterpret_cast<const unsigned char*>(end_));
        if (n == 0) return false;
        p_ += n;
        continue;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      text_.append(run, p_);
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
      Json::number_integer_t v = 0;
      if (auto [at, ec] = std::from_chars(start, p_, v); ec != std::errc() || at != p_)
        return false;
      handler_.number_integer(v);
    } else if (whole) {
      Json::number_unsigned_t v = 0;
      if (auto [at, ec] = std::from_chars(start, p_, v); ec != std::errc() || at != p_)
        return false;
      handler_.number_unsigned(v);
    } else {
      Json::number_float_t v = 0;
      if (auto [at, ec] = std::from_chars(start, p_, v);
          ec != std::errc() || at != p_ || !std::isfinite(v))
        return false;
      handler_.number_float(v, text_);
    }
    return true;
  }

  const char* p_;
  const char* end_;
  Handler& handler_;
  Json::string_t text_;  // the string just read
};

std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One line: ", " between members and ": " after keys, as people write it.
void printFlat(const Json& j, std::string& out) {
  if (j.is_array()) {
    out += "[";
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ", ";
      printFlat(j[i], out);
    }
    out += "]";
  } else if (j.is_object()) {
    out += "{";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      if (i) out += ", ";
      out += scalar(Json(it.key())) + ": ";
      printFlat(it.value(), out);
    }
    out += "}";
  } else {
    out += scalar(j);
  }
}

// `column` is where the value starts on its line; `width` the line length that a structured
// value may fill on one line (0: only arrays of plain values go on one line).
void print(const Json& j, int depth, std::size_t column, std::size_t width, std::string& out) {
  auto flat = [](const Json& v) { return !v.is_structured(); };
  if (j.is_structured() && !j.empty() && width > 0) {
    std::string line;
    printFlat(j, line);
    if (column + line.size() + 1 <= width) {  // the comma that may follow counts
      out += line;
      return;
    }
  }
  const std::string indent(2 * (depth + 1), ' ');
  const std::string closing(2 * depth, ' ');
  if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
    } else if (std::all_of(j.begin(), j.end(), flat)) {
      out += "[";
      for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + scalar(j[i]);
      out += "]";
    } else {
      out += "[\n";
      for (std::size_t i = 0; i < j.size(); ++i) {
        out += indent;
        print(j[i], depth + 1, indent.size(), width, out);
        out += i + 1 < j.size() ? ",\n" : "\n";
      }
      out += closing + "]";
    }
  } else if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      const std::string key = indent + scalar(Json(it.key())) + ": ";
      out += key;
      print(it.value(), depth + 1, key.size(), width, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closing + "}";
  } else {
    out += scalar(j);
  }
}

}  // namespace

std::optional<Json> detail::parseJsonTextQuickly(const std::string& text,
                                                 std::vector<std::string>& problems) {
  std::vector<std::string> found;
  DocumentBuilder builder(text, found);
  if (!QuickReader<DocumentBuilder>(text, builder).read()) return std::nullopt;
  problems.insert(problems.end(), std::make_move_iterator(found.begin()),
                  std::make_move_iterator(found.end()));
  return std::move(builder.document);
}

std::optional<Json> detail::parseJsonTextByLibrary(const std::string& text,
                                                   std::vector<std::string>& problems) {
  DocumentBuilder builder(text, problems);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    problems.push_back(log::oneLine("not valid JSON: " + builder.error));
    return std::nullopt;
  }
  return std::move(builder.document);
}

std::optional<Json> parseJsonText(const std::string& text, std::vector<std::string>& problems) {
  if (auto document = detail::parseJsonTextQuickly(text, problems)) return document;
  return detail::parseJsonTextByLibrary(text, problems);
}

std::string jsonText(const Json& json, std::size_t width) {
  std::string out;
  print(json, 0, 0, width, out);
  return out;
}

}  // namespace engine::data

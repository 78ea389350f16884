#include "engine/data/json_file.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/json_quick.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/data/wording.h"

namespace engine::data {

namespace {

// Builds the document and names each key that appears twice in one object (the later value
// stands, where the first one stood).
class DocumentBuilder final : public engine::detail::JsonDocumentBuilder<Json> {
 public:
  DocumentBuilder(std::string_view text, std::vector<std::string>& problems)
      : text_(text), problems_(problems) {}

  std::string error;  // the parse error, once there is one

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = engine::detail::jsonProblem(text_, e);
    return false;
  }

 private:
  void repeated(const std::string& key) override {
    // The place names keys of the file as they stand: one line whatever they hold.
    problems_.push_back(log::oneLine("the key " + wording::quote(key) +
                                     " appears twice in the object at " + place() + "; keep one"));
  }

  std::string_view text_;
  std::vector<std::string>& problems_;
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
  if (!engine::detail::QuickJsonReader<Json, DocumentBuilder>(text, builder).read())
    return std::nullopt;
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

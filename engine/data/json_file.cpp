#include "engine/data/json_file.h"

#include <algorithm>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/data/wording.h"

namespace engine::data {

namespace {

// The place of the parser in the document, for naming where a repeated key sits.
struct Frame {
  bool object = false;
  std::vector<std::string> keys;  // objects: keys seen so far
  std::string key;                // objects: the key whose value is being read
  std::size_t count = 0;          // arrays: elements read so far
};

std::string pointer(const std::vector<Frame>& frames) {
  std::string out;
  // The last frame is the object that holds the repeated key.
  for (std::size_t i = 0; i + 1 < frames.size(); ++i)
    out += "/" + (frames[i].object ? frames[i].key : std::to_string(frames[i].count));
  return out.empty() ? "/" : out;
}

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

std::optional<Json> parseJsonText(const std::string& text, std::vector<std::string>& problems) {
  std::vector<Frame> frames;
  auto ended = [&] {
    if (!frames.empty() && !frames.back().object) ++frames.back().count;
  };
  Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        frames.push_back(Frame{true, {}, {}, 0});
        break;
      case Json::parse_event_t::array_start:
        frames.push_back(Frame{false, {}, {}, 0});
        break;
      case Json::parse_event_t::key: {
        Frame& f = frames.back();
        const std::string key = parsed.get<std::string>();
        for (const std::string& seen : f.keys)
          if (seen == key) {
            // The place names keys of the file as they stand: one line whatever they hold.
            problems.push_back(log::oneLine("the key " + wording::quote(key) +
                                            " appears twice in the object at " + pointer(frames) +
                                            "; keep one"));
            break;
          }
        f.keys.push_back(key);
        f.key = key;
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        frames.pop_back();
        ended();
        break;
      case Json::parse_event_t::value:
        ended();
        break;
    }
    return true;
  };
  std::string error;
  std::optional<Json> document = parseJson<Json>(text, error, callback);
  if (!document) problems.push_back(log::oneLine("not valid JSON: " + error));
  return document;
}

std::string jsonText(const Json& json, std::size_t width) {
  std::string out;
  print(json, 0, 0, width, out);
  return out;
}

}  // namespace engine::data

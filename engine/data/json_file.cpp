#include "engine/data/json_file.h"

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
            problems.push_back("the key " + wording::quote(key) +
                               " appears twice in the object at " + pointer(frames) + "; keep one");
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
  try {
    return Json::parse(text, callback);
  } catch (const Json::parse_error& e) {
    // The library's message starts with its own error id ("[json.exception.parse_error.101] ").
    std::string message = e.what();
    if (auto close = message.find("] ");
        message.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      message = message.substr(close + 2);
    problems.push_back("not valid JSON: " + message);
    return std::nullopt;
  }
}

}  // namespace engine::data

// The receiver of native messages: texts that the native host (the platform code around the
// game) sends in, each handed to the handler stored under exactly that text.
//
// Ids are compared byte for byte (case and blanks count). Everything runs on the main thread; a
// handler may add and remove handlers, its own included, while it runs.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

class NativeReceiver {
 public:
  using Handler = std::function<void(const std::string& text)>;

  // Nested deliveries (a handler that delivers a message) deeper than this are refused.
  static constexpr int maxDepth = 8;

  // Stores the handler under `id`. False, and nothing stored, when the id is empty, already
  // stored, or the handler is empty.
  bool add(const std::string& id, Handler handler);
  // True when a handler was stored under `id` and has been removed; false for an empty or
  // unknown id.
  bool remove(const std::string& id);
  bool has(const std::string& id) const { return handlers_.count(id) > 0; }
  std::size_t size() const { return handlers_.size(); }
  // The stored ids, in byte order.
  std::vector<std::string> ids() const;

  // Delivers a message: logs it, then calls the handler stored under exactly `text` with the
  // text. A text without a handler is a warning. What a handler throws is logged as an error and
  // goes no further. Returns whether a handler ran to its end.
  bool dispatch(const std::string& text);

  // A message text as the log shows it: at most 120 bytes (cut at a character boundary, with
  // the length said), in double quotes.
  static std::string quoted(std::string_view text);

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  int depth_ = 0;
};

}  // namespace engine::ads

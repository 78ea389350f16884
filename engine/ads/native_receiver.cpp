/*
 * Stores handlers by id and runs the one whose id equals an incoming message, keeping a handler's
 * exceptions and too deep a nesting from reaching the sender.
 */
#include "engine/ads/native_receiver.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace engine::ads {

bool NativeReceiver::add(const std::string& id, Handler handler) {
  if (id.empty() || !handler) return false;
  // emplace leaves an existing entry untouched, so the first handler for an id stays until
  // remove() takes it out.
  return handlers_.emplace(id, std::move(handler)).second;
}

bool NativeReceiver::remove(const std::string& id) {
  if (id.empty()) return false;
  return handlers_.erase(id) > 0;
}

std::vector<std::string> NativeReceiver::ids() const {
  std::vector<std::string> out;
  out.reserve(handlers_.size());
  for (const auto& [id, handler] : handlers_) out.push_back(id);
  return out;
}

bool NativeReceiver::dispatch(const std::string& text) {
  log::info("native message " + quoted(text));
  auto it = handlers_.find(text);
  if (it == handlers_.end()) {
    log::warning("native message " + quoted(text) + " has no handler");
    return false;
  }
  // depth_ counts the deliveries now running: the eighth in a chain enters at 7 and runs, the
  // ninth finds 8 and is refused.
  if (depth_ >= maxDepth) {
    log::error("native message " + quoted(text) + " refused: deliveries nest more than " +
               std::to_string(maxDepth) + " deep");
    return false;
  }
  // A copy: the handler may remove or replace itself while it runs.
  const Handler handler = it->second;
  ++depth_;
  bool ran = false;
  try {
    handler(text);
    ran = true;
  } catch (const std::exception& e) {
    log::error("native message " + quoted(text) + ": its handler failed: " + e.what());
  } catch (...) {
    log::error("native message " + quoted(text) + ": its handler failed");
  }
  // Reached after a failure too, because the catch clauses swallow what the handler throws;
  // otherwise the count would stay raised and later messages would be refused.
  --depth_;
  return ran;
}

std::string NativeReceiver::quoted(std::string_view text) {
  constexpr std::size_t limit = 120;
  if (text.size() <= limit) return "\"" + std::string(text) + "\"";
  // Cut on a character boundary, so that no character is shown in halves.
  return "\"" + std::string(engine::text::prefix(text, limit)) + "\"... (" +
         std::to_string(text.size()) + " bytes)";
}

}  // namespace engine::ads

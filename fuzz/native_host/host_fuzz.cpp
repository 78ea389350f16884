// The native host's lines and the receiver they reach: any bytes, cut into lines, must give only
// a message or a native text (or a refusal), never longer than the line; and delivering any text
// to a receiver whose handlers add and remove handlers while they run must stay sound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ads/native_receiver.h"
#include "engine/core/log.h"
#include "engine/platform/input_script.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "native host: %s\n", what);
  std::abort();
}

using engine::platform::ScriptCommand;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log::setConsole(false);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  engine::ads::NativeReceiver receiver;
  int calls = 0;
  // Handlers that change the receiver while they run: one goes, one replaces itself, one
  // delivers again (nesting is bounded).
  receiver.add("8750056446329", [&](const std::string&) { ++calls; });
  receiver.add("once", [&](const std::string& text) {
    ++calls;
    receiver.remove(text);
  });
  receiver.add("again", [&](const std::string& text) {
    ++calls;
    receiver.remove(text);
    receiver.add(text, [&](const std::string& t) {
      ++calls;
      receiver.dispatch(t);
    });
  });

  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;

    std::string error;
    const auto command = engine::platform::parseHostLine(line, error);
    if (line.size() > engine::platform::maxHostLine && command) broken("an overlong line was taken");
    if (command && !error.empty()) broken("a line taken with an error");
    if (!command) continue;
    if (command->kind != ScriptCommand::Kind::Message && command->kind != ScriptCommand::Kind::Native)
      broken("a line became something other than a message or a native text");
    if (command->text.size() > line.size()) broken("a text longer than its line");
    if (command->kind == ScriptCommand::Kind::Message &&
        (command->object.empty() || command->operation.empty() ||
         command->operation.find_first_of(" \t") != std::string::npos))
      broken("a message without its object or operation");
    const int before = calls;
    const bool ran = receiver.dispatch(command->text);
    if (ran != (calls > before)) broken("dispatch reported a run that did not happen, or the reverse");
  }
  if (calls > 64 * 1024) broken("handlers ran more often than there were lines allowed them");
  return 0;
}

// The input script is written by hand, so any bytes must read without harm: every refused line
// is one message that names the file and the line, and every command read holds numbers in the
// ranges the format gives, so that nothing downstream meets an infinity or a NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/input_script.h"

namespace {

using engine::platform::InputScript;
using engine::platform::ScriptCommand;

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "input script: %s %s\n", what, detail.c_str());
  std::abort();
}

bool finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  const InputScript script = InputScript::parse(text, "fuzz.script", errors);
  for (const std::string& e : errors) {
    if (!e.starts_with("fuzz.script:")) broken("an error without the file:", e);
    const std::size_t colon = e.find(':', 12);
    if (colon == std::string::npos || colon == 12) broken("an error without the line:", e);
    for (std::size_t i = 12; i < colon; ++i)
      if (e[i] < '0' || e[i] > '9') broken("an error without the line:", e);
    if (e.find('\n') != std::string::npos) broken("an error of more than one line:", e);
  }
  double previous = 0;
  for (const ScriptCommand& c : script.commands()) {
    if (!std::isfinite(c.at) || c.at < 0) broken("a time that is not a time");
    if (c.at < previous) broken("commands out of time order");
    previous = c.at;
    if (c.line < 1) broken("a command without its line");
    if (!finite(c.value)) broken("a value that is not finite");
    if (std::abs(c.value.x) > 1e6 || std::abs(c.value.y) > 1e6)
      broken("a coordinate past the limit");
    if (c.kind == ScriptCommand::Kind::Stick &&
        (std::abs(c.value.x) > 1 || std::abs(c.value.y) > 1))
      broken("a stick value past -1..1");
    if ((c.kind == ScriptCommand::Kind::Dump || c.kind == ScriptCommand::Kind::Screenshot) &&
        c.text.empty())
      broken("an output without its file");
  }
  // The native host's lines take the same commands without their time.
  std::string error;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const auto c =
        engine::platform::parseHostLine(std::string_view(text).substr(start, end - start), error);
    if (c && c->kind != ScriptCommand::Kind::Message && c->kind != ScriptCommand::Kind::Native)
      broken("a host line that is no message");
    start = end + 1;
  }
  return 0;
}

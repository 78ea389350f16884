// The settings file lives in the user's folder and may be damaged in any way: any bytes must
// read without harm into a store or a reason, and a store that was read must write a text that
// reads back to the very same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "settings file: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::setConsole(false);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  std::optional<engine::Settings> store = engine::Settings::fromText(text, reason);
  if (!store) {
    if (reason.empty()) broken("a refusal without a reason");
    return 0;
  }
  const std::string written = store->text();
  std::string again;
  std::optional<engine::Settings> back = engine::Settings::fromText(written, again);
  if (!back) broken("what the store writes does not read back:", again);
  if (back->text() != written) broken("writing is not stable");
  // The store stays usable: a change and a read of each kind.
  store->setInt("lanjut", 1);
  store->setFloat("curentlicin", 100);
  store->setString("name", text);
  if (store->getInt("lanjut") != 1) broken("a set int reads back otherwise");
  if (!store->flush()) broken("a store without a file failed to flush");
  return 0;
}

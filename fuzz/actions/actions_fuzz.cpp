// The input action definition is a text file of the resource folder: any bytes must give an
// action asset or an ActionAssetError with a reason, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/action_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto asset = engine::input::ActionAsset::fromJson(text);
    if (!asset) {
      std::fprintf(stderr, "action definition: no asset and no error\n");
      std::abort();
    }
  } catch (const engine::input::ActionAssetError& e) {
    if (std::string(e.what()).empty()) {
      std::fprintf(stderr, "action definition: an error without a reason\n");
      std::abort();
    }
  }
  return 0;
}

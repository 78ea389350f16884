// The sales platforms (store channels) a build can be published on, as the advertising SDK knows
// them. The values are fixed by the SDK; a platform is a 32-bit integer, and values that name no
// channel are kept as they are (the SDK decides what to make of them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ads {

enum class SalesPlatform : std::int32_t {
  Hw = 100,
  HwOverseas = 101,
  Oppo = 102,
  Vivo = 103,
  Google = 104,
  Toutiao = 105,
  Xm = 106,
  Mz = 107,
  HwQg = 108,
  OppoQg = 109,
  VivoQg = 110,
  Qq = 111,
  Wx = 112,
  Bilibili = 113,
  Zfb = 114,
  BdQg = 115,
  TtoQg = 116,
  W4399 = 117,
};

// The member name of a platform ("Oppo"), or nullptr for a value that names none.
const std::string* salesPlatformName(SalesPlatform platform);
// The member name, or the value in decimal when it names none ("5").
std::string salesPlatformText(SalesPlatform platform);
// A member name in exact case, or a whole number in decimal with an optional sign that fits in
// 32 bits; nullopt for anything else.
std::optional<SalesPlatform> parseSalesPlatform(std::string_view text);
// The member names in declaration order, joined with ", " (for messages).
const std::string& salesPlatformNames();

}  // namespace engine::ads

/*
 * Converts sales platforms to and from text by asking the reflection registry. The names are
 * registered by the static initialiser at the end, and the lookups all read that one table, so a
 * platform left out there has no name. Such a value still passes through both directions as a
 * decimal number.
 */
#include "engine/ads/sales_platform.h"

#include <charconv>

#include "engine/reflect/registry.h"

namespace engine::ads {

namespace {
const reflect::Type& platformType() { return reflect::typeOf<SalesPlatform>(); }
}  // namespace

const std::string* salesPlatformName(SalesPlatform platform) {
  return platformType().enumName(static_cast<long long>(platform));
}

std::string salesPlatformText(SalesPlatform platform) {
  if (const std::string* name = salesPlatformName(platform)) return *name;
  return std::to_string(static_cast<std::int32_t>(platform));
}

std::optional<SalesPlatform> parseSalesPlatform(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (const long long* value = platformType().enumValue(std::string(text)))
    return static_cast<SalesPlatform>(*value);
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);  // from_chars takes '-' but not '+'
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  std::int32_t number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole text has to be used up: "12x" stops at the x, and "3000000000" is out of range for
  // 32 bits, so both give nullopt.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // The enum has a fixed underlying type, so any 32-bit number is a valid value; 5 is kept though
  // it has no name.
  return static_cast<SalesPlatform>(number);
}

const std::string& salesPlatformNames() {
  // Built once, on the first call, so that call has to come after the registration below has run.
  static const std::string names = [] {
    std::string out;
    for (const auto& [name, value] : platformType().enumValues()) out += (out.empty() ? "" : ", ") + name;
    return out;
  }();
  return names;
}

namespace {
const bool registered = [] {
  using P = SalesPlatform;
  reflect::Enum<P>("SalesPlatform")
      .module("engine")
      .value("Hw", P::Hw)
      .value("HwOverseas", P::HwOverseas)
      .value("Oppo", P::Oppo)
      .value("Vivo", P::Vivo)
      .value("Google", P::Google)
      .value("Toutiao", P::Toutiao)
      .value("Xm", P::Xm)
      .value("Mz", P::Mz)
      .value("HwQg", P::HwQg)
      .value("OppoQg", P::OppoQg)
      .value("VivoQg", P::VivoQg)
      .value("Qq", P::Qq)
      .value("Wx", P::Wx)
      .value("Bilibili", P::Bilibili)
      .value("Zfb", P::Zfb)
      .value("BdQg", P::BdQg)
      .value("TtoQg", P::TtoQg)
      .value("W4399", P::W4399);
  return true;
}();
}  // namespace

}  // namespace engine::ads

/*
 * Keeps the layer names in one function-local table, built on first use, which define() changes
 * and both the lookups and the masks read.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::count>& names() {
  static std::array<std::string, Layers::count> n = [] {
    std::array<std::string, Layers::count> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}

}  // namespace

const std::string& Layers::name(int index) {
  static const std::string none;
  return index >= 0 && index < count ? names()[index] : none;
}

int Layers::index(const std::string& name) {
  // Unnamed slots hold an empty string, so without this test "" would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < count; ++i)
    if (names()[i] == name) return i;
  return -1;
}

void Layers::define(int index, const std::string& name) {
  if (index >= 0 && index < count) names()[index] = name;
}

LayerMask Layers::mask(std::initializer_list<const char*> list) {
  LayerMask m = 0;
  // An unknown name gives index -1, which mask(int) turns into 0; {"Default", "UI"} gives 1 | 32 =
  // 33.
  for (const char* n : list) m |= mask(index(n));
  return m;
}

}  // namespace engine

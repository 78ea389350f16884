// The 32 named layers of scene objects and masks over them.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

using LayerMask = std::uint32_t;
inline constexpr LayerMask allLayers = 0xffffffffu;

class Layers {
 public:
  static constexpr int count = 32;
  // The name of layer `index` ("" when unnamed). Layer 0 is "Default" and layer 5 is "UI".
  static const std::string& name(int index);
  // The index of a named layer, or -1.
  static int index(const std::string& name);
  // Names (or renames) a layer; the resource folder's layer table does this at start-up.
  static void define(int index, const std::string& name);
  static LayerMask mask(int index) { return index >= 0 && index < count ? (1u << index) : 0u; }
  // A mask from layer names; unknown names are ignored.
  static LayerMask mask(std::initializer_list<const char*> names);
};

}  // namespace engine

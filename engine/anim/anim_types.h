// Small shared vocabulary of the animation service: clocks, culling, parameter kinds, hashes.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::anim {

// Which clock drives an animator or a cut-scene.
enum class UpdateMode {
  Normal = 0,        // scaled frame time: stops while the game is paused
  UnscaledTime = 1,  // real frame time: goes on while paused
};

// Whether an animator animates while its object is not seen (see Animator::visible).
enum class CullingMode {
  AlwaysAnimate = 0,         // advances and writes whether seen or not
  CullUpdateTransforms = 1,  // advances (transitions, time) but writes nothing while unseen
  CullCompletely = 2,        // neither advances nor writes while unseen
};

enum class ParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

// The 32-bit FNV-1a hash of a name, as a signed int. Parameters are addressed by the hash of
// their name, states by the hash of their name or of "Layer.State" (the full path).
constexpr int stringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace engine::anim

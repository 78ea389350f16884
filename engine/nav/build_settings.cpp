/*
 * Tests the settings one after another and returns a message for the first value out of range, or
 * nullptr when all pass.
 */
#include "engine/nav/build_settings.h"

namespace engine::nav {

const char* BuildSettings::problem() const {
  // Negated comparisons also reject NaN.
  if (!(cellSize >= 0.01f && cellSize <= 2.0f)) return "cellSize must be between 0.01 and 2 metres";
  if (!(agentRadius >= 0.0f && agentRadius <= 10.0f))
    return "agentRadius must be between 0 and 10 metres";
  if (!(agentHeight > 0.0f && agentHeight <= 20.0f))
    return "agentHeight must be above 0 and at most 20 metres";
  // The upper bound is agentHeight itself, which the check above has already found in range.
  if (!(maxClimb >= 0.0f && maxClimb <= agentHeight))
    return "maxClimb must be between 0 and agentHeight";
  if (!(maxSlope >= 0.0f && maxSlope < 90.0f)) return "maxSlope must be between 0 and 90 degrees";
  return nullptr;
}

}  // namespace engine::nav

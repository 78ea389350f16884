#include "input/Op.h"

#include "engine/reflect/reflect.h"

namespace {
// Only the single flags and the two ends have names; a combined set boxes as its number and
// is accepted as one (59 from scene data or a call argument).
const bool registered = [] {
  engine::reflect::Enum<Op>("Op")
      .flags()
      .value("None", Op::None)
      .value("Joystick", Op::Joystick)
      .value("Rotate", Op::Rotate)
      .value("Dash", Op::Dash)
      .value("F", Op::F)
      .value("Space", Op::Space)
      .value("Pause", Op::Pause)
      .value("R", Op::R)
      .value("Notify", Op::Notify)
      .value("All", Op::All);
  return true;
}();
}  // namespace

// A persistent call: a call bound in scene data to a component's operation by name, as buttons,
// sliders and cut-scene events make them.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

class SceneObject;

struct PersistentCall {
  Handle<SceneObject> target;  // the scene object whose component is called
  std::string component;       // the component's type name ("" calls every component that has it)
  std::string operation;       // a registered method of that component
  reflect::Value argument;     // handed to the operation when it takes one

  // Runs the call. A missing target, component or operation, or an argument that does not fit,
  // is logged as an error naming the call, and nothing runs. Returns whether it ran.
  bool invoke() const;
  // Runs it with `value` in place of the stored argument (sliders hand over their value).
  bool invoke(const reflect::Value& value) const;
  std::string describe() const;
};

}  // namespace engine

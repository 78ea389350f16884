// Draws a mesh at its object's transform with a material.
//
// `mesh` names a mesh the way every component does (engine/mesh/mesh.h, docs/scene-format.md): a
// primitive ("box", "plane", "quad", "cylinder", "sphere", "capsule") or a model file
// models/NAME.obj in the resource folder, by NAME. Primitives are one metre across (the plane is
// 10 × 10 m, facing +Y; the cylinder and capsule are 2 m tall along Y), centred on the object;
// scale the object to size them. A mesh that cannot be had is reported once and not drawn.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/visual/material.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  std::string mesh = "box";
  Material material;
};

}  // namespace engine

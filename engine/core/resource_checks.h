// Checks of the resources that scene data names, for the scene validator (`lamplight --validate`).
//
// A scene file names textures, meshes, fonts and sound clips by name; a run looks each up when it
// first uses it and logs an error when it cannot be had. So that the validator finds the same
// problems before a run, the subsystem that loads a kind registers a check for it, in the words
// its run would log. A member names a resource of a kind through the ResourceName mark (a text
// field), or by its type (a field of a resource type such as AudioClip, registered here too).
#pragma once

#include <functional>
#include <string>

#include "engine/core/resources.h"

namespace engine {

class Scene;

// What a check is given: the folder the scene comes from and the scene as the file built it (a
// raw image may name a render texture that the scene itself makes).
struct ResourceContext {
  const Resources& resources;
  const Scene& scene;
};

// "" when `name` can be had; else the problem, as a run would log it.
using ResourceCheck = std::function<std::string(const ResourceContext&, const std::string& name)>;

// Registers the check of `kind` (from registration code, at start-up). A later one replaces it.
void addResourceCheck(const std::string& kind, ResourceCheck check);
// The check of `kind`, or nullptr when none is registered (the kind is not checked).
const ResourceCheck* resourceCheck(const std::string& kind);

// Fields of the type named `typeName` (a registered resource type such as "AudioClip") hold
// resources of `kind`; their value's "name" property names them.
void addResourceType(const std::string& typeName, const std::string& kind);
// The kind of resource the type holds, or "".
std::string resourceKindOfType(const std::string& typeName);

}  // namespace engine

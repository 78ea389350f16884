// Member-model registrations of the core's own types.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/persistent_call.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

using reflect::Class;

// The lambda runs while static variables are initialised, which registers the types without a call
// from elsewhere; the returned true only gives the constant a value. The quoted names are the ones
// the registrations use, and they may differ from the C++ ones: glm::vec2 becomes Vector2.
const bool registered = [] {
  Class<glm::vec2>("Vector2").module("engine").valueType().field("x", &glm::vec2::x).field("y", &glm::vec2::y);
  Class<glm::vec3>("Vector3")
      .module("engine")
      .valueType()
      .field("x", &glm::vec3::x)
      .field("y", &glm::vec3::y)
      .field("z", &glm::vec3::z);
  Class<glm::vec4>("Vector4")
      .module("engine")
      .valueType()
      .field("x", &glm::vec4::x)
      .field("y", &glm::vec4::y)
      .field("z", &glm::vec4::z)
      .field("w", &glm::vec4::w);
  // Each component is bound by name, so the argument order of glm's constructor, which puts w
  // first, plays no part.
  Class<glm::quat>("Quaternion")
      .module("engine")
      .valueType()
      .field("x", &glm::quat::x)
      .field("y", &glm::quat::y)
      .field("z", &glm::quat::z)
      .field("w", &glm::quat::w);
  Class<Color>("Color")
      .module("engine")
      .valueType()
      .field("r", &Color::r)
      .field("g", &Color::g)
      .field("b", &Color::b)
      .field("a", &Color::a);

  // activeSelf is given a getter only; changing it goes through the setActive method. Where a
  // member is named twice, its overloads supply the getter and then the setter.
  Class<SceneObject>("SceneObject")
      .module("engine")
      .describe([](const SceneObject& o) { return o.name() + " (SceneObject)"; })
      .property("name", &SceneObject::name, &SceneObject::name)
      .property("tag", &SceneObject::tag, &SceneObject::tag)
      .property("layer", &SceneObject::layer, &SceneObject::layer)
      .property("activeSelf", &SceneObject::activeSelf)
      .method("setActive", &SceneObject::setActive);
  Class<Component>("Component").module("engine").describe([](const Component& c) { return c.describe(); });
  // `enabled` is declared in Component but registered here, so Transform, whose registered base is
  // Component, does not gain it as a property.
  Class<Behaviour>("Behaviour")
      .module("engine")
      .base<Component>()
      .property("enabled", &Behaviour::enabled, &Behaviour::enabled);
  Class<Transform>("Transform")
      .module("engine")
      .base<Component>()
      .property("localPosition", &Transform::localPosition, &Transform::localPosition)
      .property("localEulerAngles", &Transform::localEulerAngles, &Transform::localEulerAngles)
      .property("localScale", &Transform::localScale, &Transform::localScale)
      .property("position", &Transform::position, &Transform::position);
  // Registered through its fields alone, with no base and, unlike the vectors above, without being
  // marked a value type.
  Class<PersistentCall>("PersistentCall")
      .module("engine")
      .field("target", &PersistentCall::target)
      .field("component", &PersistentCall::component)
      .field("operation", &PersistentCall::operation)
      .field("argument", &PersistentCall::argument);
  return true;
}();

}  // namespace
}  // namespace engine

#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine::ui {

void CanvasGroup::alpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

namespace {
// The canvas groups among an object's components, in order, without a copy. (A plain range: the
// standard views of this list do not compile with clang 14 and this standard library, which the
// sanitizer build uses.)
class GroupsOn {
 public:
  explicit GroupsOn(const SceneObject& object) : list_(object.components()) {}
  struct iterator {
    std::vector<std::unique_ptr<Component>>::const_iterator at, end;
    void skip() {
      while (at != end && !dynamic_cast<const CanvasGroup*>(at->get())) ++at;
    }
    const CanvasGroup* operator*() const { return static_cast<const CanvasGroup*>(at->get()); }
    iterator& operator++() {
      ++at;
      skip();
      return *this;
    }
    bool operator!=(const iterator& other) const { return at != other.at; }
  };
  iterator begin() const {
    iterator i{list_.begin(), list_.end()};
    i.skip();
    return i;
  }
  iterator end() const { return {list_.end(), list_.end()}; }

 private:
  const std::vector<std::unique_ptr<Component>>& list_;
};

GroupsOn groupsOn(const SceneObject& object) { return GroupsOn(object); }

// Whether the combination stops at `object`: one of its enabled groups ignores its parents.
bool stopsAt(const SceneObject& object) {
  for (const CanvasGroup* g : groupsOn(object))
    if (g->enabled() && g->ignoreParentGroups) return true;
  return false;
}
}  // namespace

GroupEffect CanvasGroup::effect(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  const GroupEffect above = parent && !stopsAt(object) ? effect(*parent) : GroupEffect{};
  return combine(above, groupsOn(object));
}

namespace {
const bool registered = [] {
  reflect::Class<CanvasGroup>("CanvasGroup")
      .module("engine")
      .base<Behaviour>()
      .property("alpha", &CanvasGroup::alpha, &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  return true;
}();
}  // namespace

}  // namespace engine::ui

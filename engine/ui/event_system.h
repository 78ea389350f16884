// The event system: turns pointer input into the user interface's pointer events.
//
// The current event system is the first one, in creation order, that is enabled on an active
// object. Each frame, at the engine's action step (so before any component's per-frame work),
// the service that attach() installs hands it the frame's pointers: the left mouse button and
// every finger of the touch list. See pointer.h for who receives which event.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/raycast.h"

namespace engine::ui {

struct PointerEvent;

enum class PointerPhase { Down, Moved, Stationary, Up, Cancelled };

// One pointer in one frame.
struct PointerSample {
  int id = 0;  // finger id, or PointerEvent::mousePointer
  PointerPhase phase = PointerPhase::Down;
  glm::vec2 position{0, 0};
};

class EventSystem : public Behaviour {
 public:
  static EventSystem* current(const Engine& engine);

  // The frame's pointers, in order. A pointer that goes down while the system still holds a
  // press of the same id first ends that press as cancelled.
  void process(const std::vector<PointerSample>& pointers);
  void process(const PointerSample& pointer);

  // The whole user interface under a screen point, front to back (see raycastAll).
  void raycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) const;

  // The object that received the press of a pointer still down, or nullptr.
  SceneObject* pressTarget(int pointerId) const;
  // The object its drags go to, or nullptr.
  SceneObject* dragTarget(int pointerId) const;
  bool pointerDown(int pointerId) const;

  // Whether a pointer that went down, or was released, in this frame's pointers began its press
  // on a control that takes it (a PressTaker on the topmost object hit or an ancestor of it).
  // Cleared by each frame's process(pointers).
  bool pressTaken() const { return pressTaken_; }
  bool releaseTaken() const { return releaseTaken_; }
  // The same for the engine's current event system; false when it has none.
  static bool pressTaken(const Engine& engine);
  static bool releaseTaken(const Engine& engine);

 protected:
  void onDisable() override;

 private:
  struct Press {
    int id;
    glm::vec2 pressPosition;
    glm::vec2 lastPosition;
    Handle<SceneObject> hit;    // topmost hit at the press
    Handle<SceneObject> press;  // received down (and receives up)
    Handle<SceneObject> drag;
    Handle<SceneObject> click;
    bool taken = false;  // the press began on a PressTaker
  };
  Press* find(int id);
  const Press* find(int id) const;
  void down(const PointerSample& s);
  void move(Press& p, const PointerSample& s);
  void release(const PointerSample& s, bool cancelled);

  std::vector<Press> presses_;
  std::vector<RaycastResult> hits_;  // reused by every press and release
  bool pressTaken_ = false;
  bool releaseTaken_ = false;
};

}  // namespace engine::ui

/*
 * Maintains the finger list of the current frame and postpones changes that would hide a phase.
 * apply either edits the list or queues the change in waiting_; beginFrame drops ended fingers,
 * resets the others and replays the queue through apply, which may queue part of it again.
 */
#include "engine/input/touchscreen.h"

#include <algorithm>

namespace engine::input {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "began";
}

const Touch* Touchscreen::find(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

Touch* Touchscreen::findMutable(int id) {
  for (Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

bool Touchscreen::anyDown() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return !t.ending(); });
}

// Once one change of a finger waits, its later ones must queue behind it to keep their order.
bool Touchscreen::deferred(int id) const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [id](const Pending& p) { return p.id == id; });
}

void Touchscreen::beginFrame() {
  std::erase_if(touches_, [](const Touch& t) { return t.ending(); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {0, 0};
  }
  anyBegan_ = anyEnded_ = false;
  // Emptying carried_ first leaves waiting_ empty after the swap. The replay depends on that:
  // apply defers any finger still found in waiting_, and may append to it during the loop.
  carried_.clear();
  carried_.swap(waiting_);
  for (const Pending& p : carried_) apply(p.change, p.id, p.position);
}

void Touchscreen::apply(Change change, int id, glm::vec2 position) {
  if (deferred(id)) {
    waiting_.push_back({change, id, position});
    return;
  }
  Touch* t = findMutable(id);
  if (t && t->ending()) {
    // The finger left the screen in this frame; whatever it does next belongs to the next one.
    waiting_.push_back({change, id, position});
    return;
  }
  switch (change) {
    case Change::Down:
      if (!t) {
        touches_.push_back({id, TouchPhase::Began, position, {0, 0}});
        anyBegan_ = true;
        return;
      }
      [[fallthrough]];  // a second down of a finger that is down is a movement
    case Change::Move:
      if (!t || position == t->position) return;
      // A finger in its first frame follows the move but keeps a zero delta and stays Began.
      if (t->phase != TouchPhase::Began) t->delta += position - t->position;
      t->position = position;
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      return;
    case Change::Up:
    case Change::Cancel:
      if (!t) return;
      // With Down and Up in one frame, the Up waits; the next beginFrame makes the finger
      // Stationary, then the replayed Up ends it.
      if (t->phase == TouchPhase::Began) {
        waiting_.push_back({change, id, position});
        return;
      }
      t->delta += position - t->position;
      t->position = position;
      t->phase = change == Change::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
      anyEnded_ = true;
      return;
  }
}

}  // namespace engine::input

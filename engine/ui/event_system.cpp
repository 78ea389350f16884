/*
 * Turns each frame's pointer samples into down, drag, up and click calls on scene objects. A Down
 * sample casts a ray, picks the receivers once and stores them in a Press; later samples with the
 * same id find that Press, so drags and the release go to the objects chosen at the start.
 * Receivers are kept as handles and looked up again at each use, because handlers can change the
 * scene between samples. A release removes the Press before any handler hears of it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

namespace {

template <class I>
bool answers(const SceneObject& o) {
  for (auto& c : o.components())
    if (dynamic_cast<I*>(c.get()) && c->activeAndEnabled()) return true;
  return false;
}

template <class I>
SceneObject* nearestAnswering(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent())
    if (answers<I>(*o)) return o;
  return nullptr;
}

// Calls every answering component of `target`; a snapshot, since a handler may add or remove
// components. What escapes a handler is logged with its component, as for frame calls.
template <class I, class F>
void deliver(SceneObject* target, const char* what, PointerEvent event, F&& call) {
  if (!target) return;
  // `event` is this call's own copy, so release() can pass the same event on for the up and the
  // click.
  event.target = target;
  std::vector<Handle<Component>> handlers;
  for (auto& c : target->components())
    if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
  for (auto& h : handlers) {
    Component* c = h.get();
    // An earlier handler in this loop may have removed or disabled this one, so it is checked
    // again just before its call.
    if (!c || !c->activeAndEnabled()) continue;
    I* handler = dynamic_cast<I*>(c);
    c->engine().guarded(*c, what, [&] { call(*handler, event); });
  }
}

}  // namespace

EventSystem* EventSystem::current(const Engine& engine) {
  EventSystem* found = nullptr;
  engine.findEach(reflect::typeOf<EventSystem>(), false, [&found](Component* c) {
    // The search visits further systems after a match; `!found` keeps the first.
    if (!found && c->enabled()) found = static_cast<EventSystem*>(c);
  });
  return found;
}

void EventSystem::raycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) const {
  ui::raycastAll(engine(), screen, out);
}

EventSystem::Press* EventSystem::find(int id) {
  for (auto& p : presses_)
    if (p.id == id) return &p;
  return nullptr;
}

const EventSystem::Press* EventSystem::find(int id) const {
  for (auto& p : presses_)
    if (p.id == id) return &p;
  return nullptr;
}

SceneObject* EventSystem::pressTarget(int pointerId) const {
  const Press* p = find(pointerId);
  return p ? p->press.get() : nullptr;
}

SceneObject* EventSystem::dragTarget(int pointerId) const {
  const Press* p = find(pointerId);
  return p ? p->drag.get() : nullptr;
}

bool EventSystem::pointerDown(int pointerId) const { return find(pointerId) != nullptr; }

void EventSystem::process(const std::vector<PointerSample>& pointers) {
  // Cleared once per batch, not per sample, so one taken press among several fingers marks the
  // whole frame.
  pressTaken_ = releaseTaken_ = false;
  for (const PointerSample& s : pointers) process(s);
}

bool EventSystem::pressTaken(const Engine& engine) {
  const EventSystem* es = current(engine);
  return es && es->pressTaken();
}

bool EventSystem::releaseTaken(const Engine& engine) {
  const EventSystem* es = current(engine);
  return es && es->releaseTaken();
}

void EventSystem::process(const PointerSample& s) {
  switch (s.phase) {
    case PointerPhase::Down:
      down(s);
      break;
    case PointerPhase::Moved:
      if (Press* p = find(s.id)) move(*p, s);
      break;
    case PointerPhase::Stationary:
      break;
    case PointerPhase::Up:
      // A release somewhere else than the last position moved there first.
      if (Press* p = find(s.id)) move(*p, s);
      // Runs after the move, so the last onDrag arrives before onPointerUp.
      release(s, false);
      break;
    case PointerPhase::Cancelled:
      release(s, true);
      break;
  }
}

void EventSystem::down(const PointerSample& s) {
  // Keeps one press per id, as find() stops at the first match. The old press ends where it was
  // last seen, not at the new position.
  if (const Press* old = find(s.id)) release({s.id, PointerPhase::Cancelled, old->lastPosition}, true);
  raycastAll(s.position, hits_);
  SceneObject* top = hits_.empty() ? nullptr : hits_.front().object;
  Press p{s.id, s.position, s.position, top, nullptr, nullptr, nullptr};
  SceneObject* pressed = nearestAnswering<PointerDownHandler>(top);
  p.click = nearestAnswering<PointerClickHandler>(top);
  // Without a down handler the click receiver becomes the press target: it gets the up event,
  // though no down is delivered.
  p.press = pressed ? pressed : p.click.get();
  p.drag = nearestAnswering<DragHandler>(top);
  p.taken = nearestAnswering<PressTaker>(top) != nullptr;
  pressTaken_ = pressTaken_ || p.taken;
  // Stored before the handlers run, so that pointerDown() and pressTarget() already answer for
  // this press inside onPointerDown.
  presses_.push_back(p);
  PointerEvent e{s.id, s.position, {0, 0}, s.position, top, nullptr};
  deliver<PointerDownHandler>(pressed, "onPointerDown", e,
                              [](PointerDownHandler& h, const PointerEvent& ev) { h.onPointerDown(ev); });
}

void EventSystem::move(Press& p, const PointerSample& s) {
  glm::vec2 delta = s.position - p.lastPosition;
  if (delta.x == 0 && delta.y == 0) return;
  // Updated even when nothing takes drags, since a cancelled press ends at this position. `p`
  // points into presses_, which a handler may change, so it must not be used after deliver().
  p.lastPosition = s.position;
  PointerEvent e{s.id, s.position, delta, p.pressPosition, p.hit.get(), nullptr};
  deliver<DragHandler>(p.drag.get(), "onDrag", e, [](DragHandler& h, const PointerEvent& ev) { h.onDrag(ev); });
}

void EventSystem::release(const PointerSample& s, bool cancelled) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == s.id; });
  if (it == presses_.end()) return;
  // Copied and erased first: a handler that disables this system makes onDisable() release what is
  // left, and this press must not be released twice.
  Press p = *it;
  presses_.erase(it);
  // Depends on where the press began, not on where the pointer is let go.
  releaseTaken_ = releaseTaken_ || p.taken;
  PointerEvent e{s.id, s.position, {0, 0}, p.pressPosition, p.hit.get(), nullptr};
  deliver<PointerUpHandler>(p.press.get(), "onPointerUp", e,
                            [](PointerUpHandler& h, const PointerEvent& ev) { h.onPointerUp(ev); });
  // Read after onPointerUp has run, so a receiver whose handle has become empty by then gets no
  // click.
  SceneObject* click = p.click.get();
  if (cancelled || !click) return;
  raycastAll(s.position, hits_);
  SceneObject* top = hits_.empty() ? nullptr : hits_.front().object;
  // Compares click receivers, not the objects hit: pressing a button's caption and releasing on
  // its background still clicks.
  if (nearestAnswering<PointerClickHandler>(top) != click) return;
  deliver<PointerClickHandler>(click, "onPointerClick", e,
                               [](PointerClickHandler& h, const PointerEvent& ev) { h.onPointerClick(ev); });
}

void EventSystem::onDisable() {
  // Presses end with the system: their targets hear the release, and nothing clicks.
  while (!presses_.empty()) {
    const Press& p = presses_.front();
    // The sample is built from copies before release() erases the entry `p` refers to. Each pass
    // removes the front press, which lets the loop end.
    release({p.id, PointerPhase::Cancelled, p.lastPosition}, true);
  }
}

namespace {
const bool registered = [] {
  reflect::Class<EventSystem>("EventSystem").module("engine").base<Behaviour>();
  return true;
}();
}  // namespace

}  // namespace engine::ui

/*
 * Keeps an ordered list of callback events and mirrors each entry as a handler in the SDK's
 * native-message receiver. The static calls find or make the one live component and hand over to
 * its Internal methods. InternalEvent is the way in and InternalReleaseEvent the way out for a
 * single event, so both change the list and the receiver together. Disabling the component
 * releases what is still listed.
 */
#include "publisher/AdEventManager.h"

#include <algorithm>

#include "engine/ads/ad_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "publisher/AdUtils.h"

namespace AdEvent {
namespace {

const engine::Color green{0, 1, 0, 1};
const engine::Color red{1, 0, 0, 1};
const engine::Color cyan{0, 1, 1, 1};
const engine::Color magenta{1, 0, 1, 1};

// The outcome gets its own colour first and is then nested in the line's colour, so a green
// "success" sits inside a cyan or magenta line.
void logLine(const std::string& id, const char* what, bool ok, const engine::Color& colour) {
  const std::string outcome = ok ? AdUtils::SetColor("success", green) : AdUtils::SetColor("failure", red);
  AdUtils::Log(AdUtils::SetColor("event:" + id + what + outcome, colour));
}

engine::ads::NativeReceiver* receiverOf(engine::Engine& e) { return &engine::ads::sdk(e).receiver(); }

}  // namespace

engine::Handle<AdEventManager> AdEventManager::instance;

// A function-local static is built on its first use, so the lock is ready however early Instance
// is called.
std::mutex& AdEventManager::SyncRoot() {
  static std::mutex lock;
  return lock;
}

AdEventManager* AdEventManager::Instance() {
  if (AdEventManager* live = instance.get()) return live;
  std::lock_guard<std::mutex> hold(SyncRoot());
  // Looked up again under the lock: a caller that waited here finds the instance made meanwhile
  // and does not add a second one.
  if (AdEventManager* live = instance.get()) return live;
  engine::Engine* e = engine::Engine::current();
  if (!e) {
    engine::log::error("AdEventManager: no engine is running; no registry can be made");
    return nullptr;
  }
  // Made among the kept objects directly: it is kept across scene loads from the start.
  engine::SceneObject& object = e->keptScene().createObject("AdEventManager");
  instance = object.addComponent<AdEventManager>();
  return instance.get();
}

std::shared_ptr<CallbackEvent> AdEventManager::AcquireEvent(std::function<void()> action) {
  AdEventManager* registry = Instance();
  if (!registry) return nullptr;
  return registry->InternalAcquireEvent(std::move(action));
}

void AdEventManager::ReleaseEvent(const CallbackEvent& event) {
  if (AdEventManager* registry = Instance()) registry->InternalReleaseEvent(event);
}

void AdEventManager::ReleaseEvent(const std::string& eventId) {
  if (AdEventManager* registry = Instance()) registry->InternalReleaseEvent(eventId);
}

void AdEventManager::PostReward(std::function<void()> action) {
  if (!action) return;
  auto event = std::make_shared<CallbackEvent>();
  event->action = std::move(action);
  // Replaces the fresh id drawn by the constructor. It must be set before InternalEvent, which
  // takes the id as the key.
  event->id = RewardId;
  AdEventManager* registry = Instance();
  if (!registry) return;
  // Registered before the video is asked for, so the handler is in place when the grant arrives.
  registry->InternalEvent(event);
  event->Post();
}

const engine::reflect::List<std::string>& AdEventManager::RegisteredIds() const {
  // Rebuilt at each read. The caller gets a reference to this one list, so a later read changes
  // what an earlier caller holds.
  ids_.clear();
  for (const auto& [id, event] : events) ids_.push_back(id);
  return ids_;
}

void AdEventManager::onEnable() { events.clear(); }

void AdEventManager::onDisable() {
  // The ids are copied first because each release erases from `events`, which would invalidate a
  // loop running over it.
  std::vector<std::string> snapshot;
  for (const auto& [id, event] : events) snapshot.push_back(id);
  for (const std::string& id : snapshot) InternalReleaseEvent(id);
  events.clear();
}

std::shared_ptr<CallbackEvent> AdEventManager::InternalAcquireEvent(std::function<void()> action) {
  auto event = std::make_shared<CallbackEvent>();
  event->action = std::move(action);
  return InternalEvent(std::move(event));
}

std::shared_ptr<CallbackEvent> AdEventManager::InternalEvent(std::shared_ptr<CallbackEvent> event) {
  const std::string id = event->id;
  auto registered = [&id](const auto& entry) { return entry.first == id; };
  // An id is held once. Registering it again drops the old entry and its handler first, then
  // appends the new one: with R, A listed, a new R gives A, R.
  if (std::any_of(events.begin(), events.end(), registered)) InternalReleaseEvent(id);
  events.emplace_back(id, event);
  // The handler holds its event; it answers only the event's own id, read when it is called.
  auto handler = [event](const std::string& text) {
    if (text == event->id && event->action) event->action();
  };
  const bool ok = receiverOf(engine())->add(id, handler);
  logLine(id, " register ", ok, cyan);
  return event;
}

void AdEventManager::InternalReleaseEvent(const std::string& eventId) {
  auto it = std::find_if(events.begin(), events.end(),
                         [&eventId](const auto& entry) { return entry.first == eventId; });
  if (it == events.end()) return;
  // Erased by position, which keeps the others in order. The entry leaves the list whatever the
  // receiver answers; that answer only decides the logged outcome.
  events.erase(it);
  const bool ok = receiverOf(engine())->remove(eventId);
  logLine(eventId, " unregister ", ok, magenta);
}

void AdEventManager::InternalReleaseEvent(const CallbackEvent& event) { InternalReleaseEvent(event.id); }

namespace {
// Initialising this constant runs the registration during static initialisation, without an
// explicit call.
const bool registered = [] {
  engine::reflect::Class<AdEventManager>("AdEventManager")
      .base<engine::Behaviour>()
      .executionOrder(AdEventManager::order)
      .property("RegisteredIds", &AdEventManager::RegisteredIds);
  return true;
}();
}  // namespace

}  // namespace AdEvent

// The registry of callbacks for messages from the native host: each is kept under a text id and
// registered with the advertising SDK's native-message receiver, so that the message of that id
// runs it. Its main use is the rewarded video: PostReward registers the reward under the fixed id
// RewardId and asks for a video whose grant comes back as that message.
//
// The registry is a component on a scene object of its own, "AdEventManager", kept across scene
// loads and made by the first static call (again after it has been destroyed). It runs before
// components of the default order. Every registration and removal is logged, coloured: cyan
// "event:ID register success|failure", magenta "event:ID unregister success|failure".
// Main thread only; a lock guards the making of the one instance.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/registry.h"
#include "publisher/CallbackEvent.h"

namespace AdEvent {

class AdEventManager : public engine::Behaviour {
 public:
  static constexpr int order = -1000;  // its execution order: ahead of the default 0
  static constexpr const char* RewardId = "8750056446329";

  // Makes an event with a fresh id and this action, registers it and gives it back.
  static std::shared_ptr<CallbackEvent> AcquireEvent(std::function<void()> action);
  // Unregisters the event's id; an id that is not registered is ignored without a word.
  static void ReleaseEvent(const CallbackEvent& event);
  static void ReleaseEvent(const std::string& eventId);
  // Registers `action` under RewardId, in place of any reward before it, and asks for a rewarded
  // video. The reward stays registered after it has run: a second grant runs it again. Without
  // an action nothing is asked.
  static void PostReward(std::function<void()> action);

  // The registered ids, oldest first (for tests and state dumps).
  const engine::reflect::List<std::string>& RegisteredIds() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  static AdEventManager* Instance();

  std::shared_ptr<CallbackEvent> InternalAcquireEvent(std::function<void()> action);
  std::shared_ptr<CallbackEvent> InternalEvent(std::shared_ptr<CallbackEvent> event);
  void InternalReleaseEvent(const std::string& eventId);
  void InternalReleaseEvent(const CallbackEvent& event);

  static std::mutex& SyncRoot();
  static engine::Handle<AdEventManager> instance;

  std::vector<std::pair<std::string, std::shared_ptr<CallbackEvent>>> events;
  mutable engine::reflect::List<std::string> ids_;  // filled when read
};

}  // namespace AdEvent

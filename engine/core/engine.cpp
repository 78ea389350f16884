#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/task.h"

namespace engine {

namespace {

// The engine at work on this thread (see Engine::current).
thread_local Engine* engineAtWork = nullptr;

std::vector<std::pair<std::string, std::function<void(Engine&)>>>& startupHooks() {
  static std::vector<std::pair<std::string, std::function<void(Engine&)>>> hooks;
  return hooks;
}

bool frameOrder(const Component* a, const Component* b) {
  return a->executionOrder() != b->executionOrder() ? a->executionOrder() < b->executionOrder()
                                                    : a->creationIndex() < b->creationIndex();
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      resources_(options_.resources),
      settings_(std::make_unique<Settings>(options_.settingsPath)),
      random_(options_.seed),
      kept_(std::make_unique<Scene>(*this, "kept")) {
  kept_->live_ = true;
}

Engine::~Engine() {
  shutdown();
  if (engineAtWork == this) {
    // A CurrentScope outlived its engine: nothing may reach the engine through it any more.
    log::error("an engine was destroyed while a CurrentScope still named it");
    engineAtWork = nullptr;
  }
}

Engine* Engine::current() { return engineAtWork; }

Engine::CurrentScope::CurrentScope(Engine& engine) : previous_(engineAtWork) { engineAtWork = &engine; }

Engine::CurrentScope::~CurrentScope() { engineAtWork = previous_; }

void Engine::addStartupHook(std::string name, std::function<void(Engine&)> hook) {
  startupHooks().emplace_back(std::move(name), std::move(hook));
}

void Engine::start(const std::string& firstScene) {
  CurrentScope atWork(*this);
  for (auto& [name, hook] : startupHooks()) {
    try {
      hook(*this);
    } catch (const std::exception& e) {
      log::error("start-up hook " + name + " failed: " + e.what());
    }
  }
  loadScene(firstScene);
}

int Engine::addSystem(Stage stage, std::function<void(Engine&)> work, SubscriberOwner owner) {
  return systems_[static_cast<std::size_t>(stage)].add(std::move(work), std::move(owner));
}

void Engine::removeSystem(int id) {
  for (auto& list : systems_)
    if (list.remove(id)) return;
}

void Engine::runStage(Stage stage) {
  systems_[static_cast<std::size_t>(stage)].raise([] { return "engine service failed"; }, *this);
}

// The frame. Every step of the game happens in this order; within a step, components run by
// their type's execution order and then by creation order.
void Engine::step(double unscaledDelta) {
  if (shutDown_) return;
  CurrentScope atWork(*this);
  // 1. Time is sampled once for the whole frame.
  ++time_.frame;
  log::setFrame(time_.frame);
  time_.unscaledDelta = unscaledDelta;
  time_.delta = unscaledDelta * time_.scale;
  time_.unscaledNow += unscaledDelta;
  time_.now += time_.delta;

  // 2. Device input and the input script, then the input actions.
  runStage(Stage::Input);
  runStage(Stage::Actions);

  // 3. A requested scene load completes: the old scene goes, the new one's objects are created
  //    and enabled, then the scene-loaded handlers run.
  completeSceneLoad();

  // 4. First-frame work of components that became active since the last frame.
  runFirstFrames();

  // 5. Physics: moves and trigger contacts.
  runStage(Stage::Triggers);

  // 6. Per-frame work. Behaviours made since the last frame (a scene load included) join the
  //    frame order first; those that join during this loop wait for the next frame.
  mergeJoining();
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->noFrame_ && b->firstFrameDone_ && b->activeAndEnabled())
      guarded(*b, "onFrame", [b] { b->onFrame(); });
  }

  // 7. Timed sequences and delayed calls that are due.
  runSequences();
  runDelayedCalls();

  // 8. After-frame work.
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->noAfterFrame_ && b->firstFrameDone_ && b->activeAndEnabled())
      guarded(*b, "onAfterFrame", [b] { b->onAfterFrame(); });
  }

  // 9. Navigation agents, animation, cut-scenes, audio; then drawing.
  runStage(Stage::Simulation);
  runStage(Stage::Draw);

  // 10. End of frame: destruction, then the settings store reaches its file.
  endOfFrame();
}

void Engine::quit() { quitting_ = true; }

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  CurrentScope atWork(*this);
  if (!options_.settingsPath.empty()) settings_->flush();
  if (active_) tearDown(*active_);
  tearDown(*kept_);
  for (auto& t : tasks_) t->finish();
  tasks_.clear();
  delayed_.clear();
  active_.reset();
  for (auto& list : systems_) list.clear();
  sceneLoaded_.clear();
  // Newest first. Each leaves the list before its destructor runs, so that the destructor may
  // still find the services made before it.
  while (!services_.empty()) {
    std::shared_ptr<void> last = std::move(services_.back().second);
    services_.pop_back();
    last.reset();
  }
}

void Engine::mergeJoining() {
  if (joining_.empty()) return;
  behaviours_.insert(behaviours_.end(), joining_.begin(), joining_.end());
  joining_.clear();
  std::erase(behaviours_, static_cast<Behaviour*>(nullptr));
  std::stable_sort(behaviours_.begin(), behaviours_.end(), [](Behaviour* a, Behaviour* b) { return frameOrder(a, b); });
}

// ---- first frames, trigger contacts --------------------------------------------------------------

void Engine::runFirstFrames() {
  if (firstFrameQueue_.empty()) return;
  std::vector<Behaviour*> queue;
  queue.swap(firstFrameQueue_);
  std::stable_sort(queue.begin(), queue.end(), [](Behaviour* a, Behaviour* b) { return frameOrder(a, b); });
  std::vector<Handle<Behaviour>> handles(queue.begin(), queue.end());
  for (auto& h : handles) {
    Behaviour* b = h.get();
    if (!b) continue;
    b->firstFrameQueued_ = false;
    if (b->firstFrameDone_ || b->destroying()) continue;
    // One that was disabled again before its first frame waits for its next enabling.
    if (!b->activeAndEnabled()) continue;
    b->firstFrameDone_ = true;
    guarded(*b, "onFirstFrame", [b] { b->onFirstFrame(); });
  }
}

void Engine::triggerContact(SceneObject& object, Component& other, bool enter) {
  std::vector<Handle<Behaviour>> targets;
  for (auto& c : object.components())
    if (auto* b = reflect::Value::ref(c.get()).as<Behaviour>()) targets.emplace_back(b);
  for (auto& h : targets) {
    Behaviour* b = h.get();
    if (!b || !b->activeAndEnabled()) continue;
    if (enter)
      guarded(*b, "onTriggerEnter", [&] { b->onTriggerEnter(other); });
    else
      guarded(*b, "onTriggerLeave", [&] { b->onTriggerLeave(other); });
  }
}

// ---- registration of components --------------------------------------------------------------

void Engine::registerComponent(Component& c) {
  hierarchyEdited();
  for (const reflect::Type* t = &c.type(); t; t = t->base()) byType_[t].items.push_back(&c);
  if (auto* b = reflect::Value::ref(&c).as<Behaviour>()) joining_.push_back(b);
}

void Engine::unregisterComponent(Component& c) {
  hierarchyEdited();
  for (const reflect::Type* t = &c.type(); t; t = t->base()) {
    auto it = byType_.find(t);
    if (it == byType_.end()) continue;
    TypeList& list = it->second;
    std::vector<Component*>& items = list.items;
    const auto at = std::find(items.begin() + static_cast<std::ptrdiff_t>(list.first), items.end(), &c);
    if (at == items.end()) continue;
    *at = nullptr;
    ++list.holes;
    while (list.first < items.size() && !items[list.first]) ++list.first;
    if (list.holes * 2 > items.size()) {
      std::erase(items, static_cast<Component*>(nullptr));
      list.first = list.holes = 0;
    }
  }
  if (auto* b = reflect::Value::ref(&c).as<Behaviour>()) {
    // In the frame order once; the hole is dropped at the end of the frame.
    if (auto at = std::find(behaviours_.begin(), behaviours_.end(), b); at != behaviours_.end()) *at = nullptr;
    std::erase(joining_, b);
    std::erase(firstFrameQueue_, b);
  }
  stopSequencesOf(c);
  dropDelayedCallsOf(c);
}

void Engine::componentEnabled(Component& c) {
  auto* b = reflect::Value::ref(&c).as<Behaviour>();
  if (b && !b->firstFrameDone_ && !b->firstFrameQueued_) {
    b->firstFrameQueued_ = true;
    firstFrameQueue_.push_back(b);
  }
}

// ---- scenes ------------------------------------------------------------------------------------

void Engine::loadScene(const std::string& name) {
  pendingScene_ = name;
  loadPending_ = true;
}

void Engine::completeSceneLoad() {
  if (!loadPending_) return;
  loadPending_ = false;
  const std::string name = pendingScene_;
  auto staging = std::make_unique<Scene>(*this, name);
  std::string error;
  bool built = false;
  if (!source_) {
    error = "no scene source is set";
  } else {
    try {
      built = source_->buildScene(*this, name, *staging, error);
    } catch (const std::exception& e) {
      error = e.what();
      built = false;
    }
  }
  if (!built) {
    lastLoadError_ = "cannot load scene \"" + name + "\": " + error;
    log::error(lastLoadError_);
    return;
  }
  lastLoadError_.clear();

  if (active_) {
    tearDown(*active_);
    active_.reset();
  }
  active_ = std::move(staging);
  active_->live_ = true;
  std::vector<Component*> all;
  for (auto& o : active_->objects())
    for (auto& c : o->components()) all.push_back(c.get());
  for (Component* c : all) registerComponent(*c);
  bringToLife(all);
  sceneLoaded_.raise([] { return "scene-loaded handler failed"; }, *active_);
}

// Creation and enabling of newly live components, in frame order. Those on inactive objects wait
// for their object's activation.
void Engine::bringToLife(std::vector<Component*>& components) {
  std::stable_sort(components.begin(), components.end(), frameOrder);
  for (Component* c : components) {
    if (!c->object().activeInHierarchy() || c->destroying()) continue;
    c->create();
    c->goLive();
  }
}

// The end of objects leaving a live scene: sequences stop and every component is disabled,
// then every created one gets its destruction call and leaves the frame's bookkeeping.
void Engine::retire(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects)
    for (auto& c : o->components()) {
      stopSequencesOf(*c);
      c->goDormant();
    }
  for (SceneObject* o : objects)
    for (auto& c : o->components()) {
      if (c->created_ && c.get() != &o->transform()) guarded(*c, "onDestroy", [&c] { c->onDestroy(); });
      unregisterComponent(*c);
    }
}

std::vector<SceneObject*> Engine::adopt(Scene& staging, Scene& target, Transform* parent) {
  const std::vector<SceneObject*> roots = staging.roots();
  const std::vector<SceneObject*> moved = target.adopt(staging, parent);
  if (!target.live()) return roots;
  std::vector<Component*> all;
  for (SceneObject* o : moved)
    for (auto& c : o->components()) all.push_back(c.get());
  for (Component* c : all) registerComponent(*c);
  bringToLife(all);
  return roots;
}

SceneObject* Engine::instantiate(const std::string& templateName, Transform* parent) {
  CurrentScope atWork(*this);
  Scene staging(*this, templateName);
  std::string error;
  SceneObject* root = nullptr;
  if (!source_) {
    error = "no scene source is set";
  } else {
    try {
      root = source_->buildTemplate(*this, templateName, staging, error);
    } catch (const std::exception& e) {
      error = e.what();
      root = nullptr;
    }
  }
  if (!root) {
    ++failedInstantiations_;
    log::error("cannot instantiate template \"" + templateName + "\": " + error);
    return nullptr;
  }
  Scene& target = parent ? parent->object().scene() : (active_ ? *active_ : *kept_);
  adopt(staging, target, parent);
  return root;
}

void Engine::keep(SceneObject& object) {
  if (&object.scene() == kept_.get()) return;
  object.transform().setParent(nullptr, true);
  kept_->take(object);
}

int Engine::onSceneLoaded(SceneLoadedHandler handler, SubscriberOwner owner) {
  return sceneLoaded_.add(std::move(handler), std::move(owner));
}

void Engine::removeSceneLoaded(int id) { sceneLoaded_.remove(id); }

void Engine::tearDown(Scene& scene) {
  if (scene.live_) {
    std::vector<SceneObject*> all;
    for (auto& o : scene.objects()) all.push_back(o.get());
    retire(all);
  }
  scene.clear();
}

// ---- search ------------------------------------------------------------------------------------

Component* Engine::find(const reflect::Type& type, bool includeInactive) const {
  auto it = byType_.find(&type);
  if (it == byType_.end()) return nullptr;
  for (Component* c : it->second.items)
    if (c && (includeInactive || c->object().activeInHierarchy())) return c;
  return nullptr;
}

void Engine::findEach(const reflect::Type& type, bool includeInactive,
                      const std::function<void(Component*)>& visit) const {
  auto it = byType_.find(&type);
  if (it == byType_.end()) return;
  // By index, without a copy: a visit may add components (they are visited too) but never
  // removes any, since removal waits for the end of the frame.
  const std::vector<Component*>& list = it->second.items;
  for (std::size_t i = it->second.first; i < list.size(); ++i) {
    Component* c = list[i];
    if (c && (includeInactive || c->object().activeInHierarchy())) visit(c);
  }
}

SceneObject* Engine::findObject(const std::string& nameOrPath) const {
  for (const Scene* s : {active_.get(), kept_.get()}) {
    if (!s) continue;
    if (nameOrPath.find('/') != std::string::npos) {
      if (SceneObject* o = s->find(nameOrPath); o && o->activeInHierarchy()) return o;
      continue;
    }
    for (auto& o : s->objects())
      if (o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

// ---- destruction -------------------------------------------------------------------------------

void Engine::destroy(SceneObject& object) {
  if (object.destroying_) return;
  for (SceneObject* o : object.subtree()) {
    o->destroying_ = true;
    for (auto& c : o->components()) c->destroying_ = true;
  }
  doomed_.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.destroying_) return;
  if (&component == &component.transform()) {
    log::error(component.describe() + ": a Transform is destroyed only with its scene object");
    return;
  }
  component.destroying_ = true;
  doomed_.push_back(&component);
}

void Engine::endOfFrame() {
  // Destruction asked for during the destruction itself (onDestroy) happens in the same pass.
  while (!doomed_.empty()) {
    std::vector<Object*> batch;
    batch.swap(doomed_);
    std::vector<std::shared_ptr<detail::Anchor>> alive;
    for (Object* o : batch) alive.push_back(o->anchor());
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (!alive[i]->alive) continue;  // went with an ancestor already
      if (auto* so = dynamic_cast<SceneObject*>(batch[i]))
        destroyNow(*so);
      else if (auto* c = dynamic_cast<Component*>(batch[i]))
        destroyNow(*c);
    }
  }
  // Drop the holes that destroyed behaviours left in the frame order.
  std::erase(behaviours_, static_cast<Behaviour*>(nullptr));
  if (!options_.settingsPath.empty()) settings_->flush();
}

void Engine::destroyNow(Component& c) {
  SceneObject& o = c.object();
  stopSequencesOf(c);
  c.goDormant();
  if (c.created_) guarded(c, "onDestroy", [&c] { c.onDestroy(); });
  if (o.scene().live()) unregisterComponent(c);
  o.removeComponent(c);
}

void Engine::destroyNow(SceneObject& object) {
  const std::vector<SceneObject*> subtree = object.subtree();
  Scene& scene = object.scene();
  if (scene.live()) retire(subtree);
  scene.erase(object, subtree);
}

}  // namespace engine

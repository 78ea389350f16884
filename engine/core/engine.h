// The runtime: the frame loop, scenes, time, timed sequences, delayed calls, and the services
// that the game reaches through it.
//
// Components reach their engine through Component::engine(), and its services through
// engine().service<T>(). Code that runs without a component at hand (start-up hooks, the game's
// static classes) reaches the engine at work on its thread through Engine::current(). Several
// engines may exist in one process (tests make them side by side); none sees another's state.
// Each engine is used from one thread, the one that calls its step().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_source.h"
#include "engine/core/screen.h"
#include "engine/core/settings.h"
#include "engine/core/subscribers.h"
#include "engine/core/time.h"

namespace engine {

struct EngineOptions {
  std::string resources;     // the resource folder
  std::string settingsPath;  // the settings store's file; empty: a store that is never written
  std::uint32_t seed = 0;
};

// The services that plug into the frame loop, each at its step (see Engine::step).
enum class Stage {
  Input,       // device input and the input script
  Actions,     // input action updates
  Triggers,    // physics: moves, trigger contacts
  Simulation,  // navigation agents, animation, cut-scenes, audio
  Draw,        // drawing
};
inline constexpr std::size_t stageCount = 5;

namespace detail {
// One object per service type: its address is the type's key in the engine's service list.
template <class T>
inline char serviceKey = 0;
}  // namespace detail

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- the engine at work ------------------------------------------------------------------

  // The engine at work on this thread, or nullptr: the innermost one that is running start(),
  // step(), instantiate() or shutdown() (its start-up hooks, its frame with every component call
  // and service in it, a template build, its teardown), or that a CurrentScope names. Scene
  // files are built with their scene's engine at work. Outside all of these there is none; it is
  // never guessed from which engine was made last.
  static Engine* current();
  // Makes `engine` the engine at work on this thread until the scope ends (scopes nest). For code
  // that drives an engine from outside its own calls and reaches static game code: a test body, a
  // tool. It must end before the engine is destroyed.
  class CurrentScope {
   public:
    explicit CurrentScope(Engine& engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* previous_;
  };

  // ---- start-up and the frame ----------------------------------------------------------------

  // Start-up hooks run once, in registration order, in start() before the first scene is
  // requested. Game units register them from their registration code.
  static void addStartupHook(std::string name, std::function<void(Engine&)> hook);
  // Runs the start-up hooks and asks for the first scene.
  void start(const std::string& firstScene);
  // One frame of `unscaledDelta` seconds, in the engine's fixed order.
  void step(double unscaledDelta);
  void quit();
  bool quitting() const { return quitting_; }
  // Flushes the settings store and tears everything down; called by the destructor too.
  void shutdown();

  // A service's work for one step of every frame, after the work added before it at that step;
  // returns an id for removeSystem. Work added while its step runs starts with the next frame.
  // With an owner that lapses (see Subscribers) the work ends when the owner is destroyed.
  int addSystem(Stage stage, std::function<void(Engine&)> work, SubscriberOwner owner = {});
  void removeSystem(int id);

  // ---- time ----------------------------------------------------------------------------------

  const Time& time() const { return time_; }
  void timeScale(double scale) { time_.scale = scale < 0 ? 0 : scale; }
  double timeScale() const { return time_.scale; }

  // ---- scenes --------------------------------------------------------------------------------

  void setSceneSource(SceneSource* source) { source_ = source; }
  SceneSource* sceneSource() const { return source_; }
  // Asks for a scene by name; the load completes early in the next frame. A failed load is
  // logged as an error and leaves the running scene as it was.
  void loadScene(const std::string& name);
  // The running scene (nullptr before the first load has completed).
  Scene* activeScene() const { return active_.get(); }
  // The objects kept across scene loads.
  Scene& keptScene() { return *kept_; }
  // The error of the most recent failed scene load ("" if the last one succeeded).
  const std::string& lastLoadError() const { return lastLoadError_; }
  // How many template instantiations have failed so far (start-up checks read it).
  int failedInstantiations() const { return failedInstantiations_; }
  // Keeps an object (and its descendants) across scene loads; a child is made a root first,
  // keeping its world pose.
  void keep(SceneObject& object);
  // Builds a template from the resource folder into the running scene (under `parent` when
  // given) and brings it to life. Returns nullptr and logs an error when it cannot be built.
  SceneObject* instantiate(const std::string& templateName, Transform* parent = nullptr);
  // Brings the objects of a scene that is not live into `target`, running their creation work.
  // Used by scene loads and templates; returns the moved roots.
  std::vector<SceneObject*> adopt(Scene& staging, Scene& target, Transform* parent = nullptr);

  using SceneLoadedHandler = std::function<void(Scene&)>;
  // Called after a scene has loaded: its objects were created and enabled, their first-frame
  // work has not yet run. Handlers run in the order they were added (see Subscribers for the
  // rules: owners, changes during a call, a handler that throws); returns an id for
  // removeSceneLoaded.
  int onSceneLoaded(SceneLoadedHandler handler, SubscriberOwner owner = {});
  void removeSceneLoaded(int id);

  // ---- search --------------------------------------------------------------------------------

  // The first component of the type (derived types count), in creation order, on an effectively
  // active object of the running scene or the kept objects; inactive ones too when asked.
  Component* find(const reflect::Type& type, bool includeInactive = false) const;
  template <class T>
  T* find(bool includeInactive = false) const {
    return static_cast<T*>(find(reflect::typeOf<T>(), includeInactive));
  }
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    findEach(reflect::typeOf<T>(), includeInactive, [&](Component* c) { out.push_back(static_cast<T*>(c)); });
    return out;
  }
  void findEach(const reflect::Type& type, bool includeInactive,
                const std::function<void(Component*)>& visit) const;
  // A count that changes whenever the shape of this engine's scenes changes: a scene object is
  // made, freed, renamed or re-parented, or a component is added, removed, or joins or leaves the
  // running scenes (Transform::subtreeVersion counts the same for one subtree). Active flags, enabled flags and field values do not count. A cache built from the
  // hierarchy (the user interface's pass is one) keeps it and rebuilds when it differs; no
  // pointer the cache holds can dangle while it is the same.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // An effectively active scene object by name, or by path from a root; nullptr if none.
  SceneObject* findObject(const std::string& nameOrPath) const;

  // ---- trigger contacts ----------------------------------------------------------------------

  // Reports a trigger contact to every active behaviour of `object`; `other` is the collider of
  // the other object. The physics service calls this in its step.
  void triggerContact(SceneObject& object, Component& other, bool enter);

  // ---- destruction ---------------------------------------------------------------------------

  // Destroys at the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);

  // ---- services ------------------------------------------------------------------------------

  Settings& settings() { return *settings_; }
  Random& random() { return random_; }
  const Resources& resources() const { return resources_; }
  // The screen the game draws to; the executable sets its size.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Services: objects the engine owns, one per type (the input devices and actions, physics,
  // navigation, sound, animation definitions, a platform's own). The contract:
  //  - addService<T>(args...) makes T(args...) the first time and returns it; later calls return
  //    the one there is. Subsystems wrap it in an attach function that also hooks the service
  //    into the frame (addSystem) and scene loads (onSceneLoaded); a service never removes those
  //    hooks, and its work may hold a plain reference to it.
  //  - service<T>() finds it by its exact type, or gives nullptr.
  //  - shutdown() tells the services by destroying them, newest first: after the scenes are torn
  //    down (so components may still use any service in onDisable and onDestroy), and after the
  //    timed sequences, delayed calls, systems and scene-loaded handlers are gone. A service's
  //    destructor is its shutdown notification; the services made before it still exist then.
  //    Afterwards service<T>() gives nullptr.
  template <class T>
  T* service() const {
    for (auto& [key, p] : services_)
      if (key == &detail::serviceKey<T>) return static_cast<T*>(p.get());
    return nullptr;
  }
  template <class T, class... Args>
  T& addService(Args&&... args) {
    if (T* existing = service<T>()) return *existing;
    auto made = std::make_shared<T>(std::forward<Args>(args)...);
    services_.emplace_back(&detail::serviceKey<T>, made);
    return *made;
  }

  // Calls a component's lifecycle or frame function, catching and logging what escapes it.
  template <class F>
  void guarded(Component& component, const char* what, F&& call);

 private:
  // The core's lifecycle code reports to the frame's bookkeeping; behaviours own sequences.
  friend class SceneObject;
  friend class Component;
  friend class Behaviour;

  struct Delayed;

  void runStage(Stage stage);
  void completeSceneLoad();
  void runFirstFrames();
  void mergeJoining();
  void runSequences();
  void runDelayedCalls();
  void endOfFrame();
  void tearDown(Scene& scene);
  void bringToLife(std::vector<Component*>& components);
  void retire(const std::vector<SceneObject*>& objects);

  // Lifecycle bookkeeping, called by SceneObject and Component.
  void hierarchyEdited() { ++hierarchyVersion_; }
  void registerComponent(Component& component);
  void unregisterComponent(Component& component);
  void componentEnabled(Component& component);
  void stopSequencesOf(const Component& owner);
  void dropDelayedCallsOf(const Component& owner);
  void destroyNow(SceneObject& object);
  void destroyNow(Component& component);

  SequenceHandle startSequence(Behaviour& owner, Sequence sequence);
  void invokeLater(Component& owner, const std::string& operation, double delay, double interval);
  void cancelInvoke(const Component& owner, const std::string* operation);
  bool isInvoking(const Component& owner, const std::string& operation) const;

  EngineOptions options_;
  Resources resources_;
  std::unique_ptr<Settings> settings_;
  Random random_;
  Time time_;
  Screen screen_;
  bool quitting_ = false;
  bool shutDown_ = false;
  // Before the scenes: their objects count their own destruction in it.
  std::uint64_t hierarchyVersion_ = 0;

  SceneSource* source_ = nullptr;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::string pendingScene_;
  bool loadPending_ = false;
  std::string lastLoadError_;
  int failedInstantiations_ = 0;
  Subscribers<Scene&> sceneLoaded_;
  std::array<Subscribers<Engine&>, stageCount> systems_;

  long long nextCreationIndex_ = 1;
  // Behaviours in frame order (execution order, then creation order). Removed entries become
  // nullptr and are compacted at the end of the frame; new ones wait in `joining_`.
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> joining_;
  std::vector<Behaviour*> firstFrameQueue_;
  // Components by type, including every base type, in creation order. One that leaves becomes
  // nullptr, and the holes are dropped once they are half the list: a scene torn down in creation
  // order then costs each component a step, not a shift of everything after it.
  struct TypeList {
    std::vector<Component*> items;
    std::size_t first = 0;  // no component before this index
    std::size_t holes = 0;
  };
  std::unordered_map<const reflect::Type*, TypeList> byType_;

  std::vector<std::shared_ptr<detail::Task>> tasks_;
  std::vector<std::unique_ptr<Delayed>> delayed_;
  std::vector<Object*> doomed_;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;
};

template <class F>
void Engine::guarded(Component& component, const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    log::error(component.describe() + "." + what + ": " + e.what());
  } catch (...) {
    log::error(component.describe() + "." + what + ": unknown exception");
  }
}

}  // namespace engine

/*
 * Checks what the engine object keeps for itself: the services it owns, which engine is current on
 * a thread, its lists of systems and scene-loaded handlers, and the version of its hierarchy. Each
 * test builds a World, whose start() asks for a scene and steps one frame, the frame in which the
 * load completes. Where order matters, the code under test writes strings to a list that is then
 * compared whole. Probes and the services of the first test share the static list of
 * coretest::calls(), which a World empties as it is constructed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core_fixture.h"

namespace {

// Leaves its name in the trace when it is destroyed, which makes the order of teardown visible.
// The list is not owned and must outlive the engine that holds the service.
struct Service {
  std::vector<std::string>* trace;
  std::string name;
  Service(std::vector<std::string>* t, std::string n) : trace(t), name(std::move(n)) {}
  ~Service() { trace->push_back("gone " + name); }
};
// Derives from Service yet counts as a type of its own, so one engine can hold both.
struct Other : Service {
  using Service::Service;
};

TEST(Engine, ServicesAreFoundByTypeAndGoNewestFirstAfterTheScenes) {
  auto& trace = coretest::calls();
  {
    coretest::World w;
    w.start();
    auto& first = w.engine.addService<Service>(&trace, "first");
    EXPECT_EQ(&w.engine.addService<Service>(&trace, "again"), &first);  // one per type
    w.engine.addService<Other>(&trace, "second");
    EXPECT_EQ(w.engine.service<Service>(), &first);
    EXPECT_EQ(w.engine.service<Other>()->name, "second");
    EXPECT_EQ(w.engine.service<int>(), nullptr);
    // No frame follows, so the probe records no frame calls. It is made after both services but
    // has to go before them.
    coretest::addProbe(w.scene().createObject("P"), "p");
    w.engine.shutdown();
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"p:create", "p:enable", "p:disable", "p:destroy", "gone second",
                                             "gone first"}));
}

// Static code reaches the engine that is at work on its thread, never simply the newest one.
TEST(Engine, CurrentIsTheEngineAtWorkOnThisThread) {
  // inner is constructed last, so an answer that just named the newest engine would put "inner"
  // into the outer system's entries.
  coretest::World outer;
  coretest::World inner;
  EXPECT_EQ(engine::Engine::current(), nullptr) << "no engine is at work between calls";

  std::vector<std::string> seen;
  auto who = [&] {
    const engine::Engine* e = engine::Engine::current();
    return e == &outer.engine ? "outer" : e == &inner.engine ? "inner" : "none";
  };
  inner.engine.addSystem(engine::Stage::Simulation, [&](engine::Engine&) { seen.push_back(std::string("inner ") + who()); });
  // The outer engine's frame steps the inner one: the inner is at work inside, the outer after.
  outer.engine.addSystem(engine::Stage::Simulation, [&](engine::Engine&) {
    seen.push_back(std::string("outer ") + who());
    inner.frame();
    seen.push_back(std::string("outer again ") + who());
  });
  outer.start();
  EXPECT_EQ(seen, (std::vector<std::string>{"outer outer", "inner inner", "outer again outer"}));
  EXPECT_EQ(engine::Engine::current(), nullptr);

  {
    // Scopes nest: leaving one brings back the engine that was current before it, and null after
    // the outermost.
    engine::Engine::CurrentScope scope(inner.engine);
    EXPECT_EQ(engine::Engine::current(), &inner.engine);
    {
      engine::Engine::CurrentScope nested(outer.engine);
      EXPECT_EQ(engine::Engine::current(), &outer.engine);
    }
    EXPECT_EQ(engine::Engine::current(), &inner.engine);
  }
  EXPECT_EQ(engine::Engine::current(), nullptr);
}

// Records the engine at work when it is destroyed.
struct Watcher : engine::Behaviour {
  // Must be set before the component is destroyed, because onDestroy writes through it.
  engine::Engine** seen = nullptr;
  void onDestroy() override { *seen = engine::Engine::current(); }
};
const bool watcherRegistered = [] {
  engine::reflect::Class<Watcher>("EngineTestWatcher").base<engine::Behaviour>();
  return true;
}();

// The teardown of shutdown() runs with its engine at work, so onDestroy may reach static code.
TEST(Engine, ShutdownRunsWithItsEngineAtWork) {
  engine::Engine* seen = nullptr;
  coretest::World w;
  w.start();
  w.scene().createObject("W").addComponent<Watcher>()->seen = &seen;
  w.engine.shutdown();
  EXPECT_EQ(seen, &w.engine);
  EXPECT_EQ(engine::Engine::current(), nullptr);
}

// Systems and scene-loaded handlers follow the engine's one subscriber list: order, removal
// from inside, owners that lapse, failures logged.
TEST(Engine, SystemsAndSceneLoadedHandlersShareTheSubscriberRules) {
  coretest::World w;
  engine::log::Capture log;
  std::vector<std::string> seen;
  auto lifetime = std::make_unique<engine::Lifetime>();
  // Captured by reference because the number is known only once addSystem has returned; the
  // handler reads it later, when the frame runs.
  int self = 0;
  w.engine.addSystem(engine::Stage::Input, [&](engine::Engine&) { seen.push_back("input"); });
  self = w.engine.addSystem(engine::Stage::Input, [&](engine::Engine& e) {
    seen.push_back("once");
    e.removeSystem(self);
  });
  // Subscribed ahead of "owned" and "last", which still have to run after it throws.
  w.engine.addSystem(engine::Stage::Input, [&](engine::Engine&) { throw std::runtime_error("broken"); });
  w.engine.addSystem(engine::Stage::Input, [&](engine::Engine&) { seen.push_back("owned"); }, lifetime.get());
  w.engine.addSystem(engine::Stage::Input, [&](engine::Engine&) { seen.push_back("last"); });
  const int loaded = w.engine.onSceneLoaded([&](engine::Scene& s) { seen.push_back("loaded " + s.name()); });
  w.start();
  EXPECT_EQ(seen, (std::vector<std::string>{"input", "once", "owned", "last", "loaded empty"}));
  EXPECT_TRUE(log.contains("engine service failed: broken"));

  seen.clear();
  // Ending the lifetime is enough to drop "owned"; no removeSystem call is made for it.
  lifetime.reset();
  w.engine.removeSceneLoaded(loaded);
  w.engine.loadScene("empty");
  w.frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"input", "last"}));
}

// The hierarchy's version moves with every change of shape (what caches of the hierarchy must
// rebuild for) and with nothing else.
TEST(Engine, HierarchyVersionMovesWithTheShapeOfTheScenesOnly) {
  coretest::World w;
  w.start();
  auto& parent = w.scene().createObject("Parent");
  auto& child = w.scene().createObject("Child");
  auto* probe = coretest::addProbe(child, "probe");
  // Each call compares with the version seen by the call before, so a case answers for its own
  // edit alone. The first value is taken after the setup above.
  auto moved = [&w, last = w.engine.hierarchyVersion()]() mutable {
    const auto now = w.engine.hierarchyVersion();
    const bool changed = now != last;
    last = now;
    return changed;
  };
  struct Case {
    const char* what;
    std::function<void()> edit;
    bool shape;
  };
  // The rows share one World and depend on their order: the probe's component goes before the
  // parent that by then holds its object. Destruction waits for the end of a frame, hence
  // w.frame() in those rows; the "a frame" row shows beforehand that stepping alone changes
  // nothing.
  const Case cases[] = {
      {"an object made", [&] { w.scene().createObject("More"); }, true},
      {"re-parented", [&] { child.transform().setParent(&parent.transform()); }, true},
      {"a component added", [&] { coretest::addProbe(parent, "added"); }, true},
      {"deactivated", [&] { parent.setActive(false); }, false},
      {"activated", [&] { parent.setActive(true); }, false},
      {"disabled", [&] { probe->enabled(false); }, false},
      {"moved", [&] { child.transform().localPosition({1, 2, 3}); }, false},
      {"a frame", [&] { w.frame(); }, false},
      {"a component destroyed", [&] { probe->destroy(); w.frame(); }, true},
      {"an object destroyed", [&] { parent.destroy(); w.frame(); }, true},
      {"a scene loaded", [&] { w.start(); }, true},
  };
  for (const Case& c : cases) {
    c.edit();
    EXPECT_EQ(moved(), c.shape) << c.what;
  }
}

}  // namespace

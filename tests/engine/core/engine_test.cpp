#include <gtest/gtest.h>

#include "core_fixture.h"

namespace {

struct Service {
  std::vector<std::string>* trace;
  std::string name;
  Service(std::vector<std::string>* t, std::string n) : trace(t), name(std::move(n)) {}
  ~Service() { trace->push_back("gone " + name); }
};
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
    coretest::addProbe(w.scene().createObject("P"), "p");
    w.engine.shutdown();
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"p:create", "p:enable", "p:disable", "p:destroy", "gone second",
                                             "gone first"}));
}

TEST(Engine, CurrentIsTheNewestLiveEngine) {
  engine::log::setConsole(false);
  engine::Engine outer;
  EXPECT_EQ(engine::Engine::current(), &outer);
  {
    engine::Engine inner;
    EXPECT_EQ(engine::Engine::current(), &inner);
  }
  EXPECT_EQ(engine::Engine::current(), &outer);
}

}  // namespace

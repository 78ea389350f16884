// TEMPORARY: stand-ins for story component types that the game does not register yet, so that
// the configured list can be set up in this program. Each is registered only when the member
// model lacks the name; remove this file once every configured type is part of the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace {

template <int N>
struct StoryStandIn : engine::Behaviour {
  std::string textString;
  std::string textString2;
};

template <int N>
void registerIfAbsent(const char* name, bool second = false) {
  if (engine::reflect::Registry::instance().findByName(name)) return;
  auto c = engine::reflect::Class<StoryStandIn<N>>(name);
  c.template base<engine::Behaviour>().field("textString", &StoryStandIn<N>::textString);
  if (second) c.field("textString2", &StoryStandIn<N>::textString2);
}

class StandIns : public ::testing::Environment {
 public:
  void SetUp() override {
    registerIfAbsent<1>("cumamimpi");
    registerIfAbsent<2>("dudukmakan");
    registerIfAbsent<3>("duduktidur");
    registerIfAbsent<4>("liatjampirun");
    registerIfAbsent<5>("matiinalarm", true);
    registerIfAbsent<6>("pringatan");
  }
};

const auto* const standIns = ::testing::AddGlobalTestEnvironment(new StandIns);

}  // namespace

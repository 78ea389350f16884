// The interactable base as scene data and bindings reach it: by name through the member model,
// dispatched to the subclass; and the prompt line's own setter.
#include <gtest/gtest.h>

#include "engine/reflect/reflect.h"
#include "engine/ui/rich_label.h"
#include "game/player/playerUi.h"
#include "tests/game/player/room_types.h"
#include "tests/game/player/room_world.h"

namespace {

using roomtest::RoomWorld;

TEST(Interactable, BindingsReachTheSubclassByNameAndItsPromptIsAnInheritedField) {
  RoomWorld w;
  auto& lamp = w.component<roomlampu>("Switch");
  const engine::reflect::Type& type = lamp.type();
  EXPECT_EQ(type.name(), "roomlampu");
  const engine::reflect::Value self = engine::reflect::Value::ref(&lamp);
  type.instanceMember("promptMasage").write(self, engine::reflect::Value::of("matiin lampu"));
  EXPECT_EQ(lamp.promptMasage, "matiin lampu");
  type.instanceMember("baseInterak").call(self);
  type.instanceMember("baseInterak2").call(self);
  type.instanceMember("baseInterak2").call(self);
  EXPECT_EQ(lamp.uses, 1);
  EXPECT_EQ(lamp.seconds, 2);
  EXPECT_EQ(engine::reflect::typeOf<interak>().create(), nullptr)
      << "the base alone cannot be made";
}

TEST(Interactable, UpdateTeksSetsThePromptLineWhichTheRayClearsNextFrame) {
  RoomWorld w;
  auto& line = w.component<engine::ui::RichLabel>("HUD/Prompt");
  w.component<playerUi>("Player/Camera").UpdateTeks("pintu terkunci");
  EXPECT_EQ(line.text(), "pintu terkunci");
  w.frame();
  EXPECT_EQ(line.text(), "");
}

}  // namespace

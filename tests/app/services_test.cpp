// Two engines side by side, each with the services the game runs with: neither sees the other's
// devices, actions, sound, navigation or physics, and one that goes leaves the other running.
#include "app/services.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/action_asset.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/nav/nav.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "tests/engine/core/core_fixture.h"

namespace {

using engine::input::Key;

constexpr std::string_view jumpDefinition = R"json({
  "name": "Side",
  "maps": [ { "name": "Play",
              "actions": [ { "name": "Jump", "type": "Button" } ],
              "bindings": [ { "path": "<Keyboard>/space", "action": "Jump" } ] } ]
})json";

// One engine with the game's services and an action asset enabled on it. With `yard`, its scene
// has a floor that physics and navigation both know and a speaker that plays a looping hum.
struct Side {
  coretest::CodeScenes source;
  engine::Engine engine;
  std::unique_ptr<engine::input::ActionAsset> asset = engine::input::ActionAsset::fromJson(jumpDefinition);
  engine::input::InputAction& jump = *asset->findAction("Jump", true);

  explicit Side(bool yard) {
    engine::log::setConsole(false);
    lamplight::attachServices(engine, {800, 600}, /*headless=*/true);
    engine.setSceneSource(&source);
    source.scenes["scene"] = [yard](engine::Scene& s) {
      if (!yard) return;
      auto& floor = s.createObject("Floor");
      floor.transform().localPosition({0, -0.1f, 0});
      floor.addComponent<engine::physics::BoxCollider>()->size = {20, 0.2f, 20};
      floor.addComponent<engine::nav::NavSurface>()->size = {20, 0.2f, 20};
      auto* speaker = s.createObject("Speaker").addComponent<engine::audio::AudioSource>();
      speaker->loop = true;
      speaker->clip = engine::audio::AudioClip::fromSamples("hum", 48000, 1, std::vector<float>(4800, 0.1f));
    };
    engine.loadScene("scene");
    frame();
    engine::Engine::CurrentScope atWork(engine);
    asset->enable();
  }
  void frame() { engine.step(1.0 / 60); }

  engine::input::Devices& devices() { return *engine.service<engine::input::Devices>(); }
  engine::input::ActionSystem& actions() { return *engine.service<engine::input::ActionSystem>(); }
  engine::audio::Audio& audio() { return *engine.service<engine::audio::Audio>(); }
  engine::nav::NavService& nav() { return *engine.service<engine::nav::NavService>(); }
  engine::physics::Physics& physics() { return *engine.service<engine::physics::Physics>(); }
  bool floorBelow() {
    auto hit = physics().raycast({0, 5, 0}, {0, -1, 0}, 10);
    return hit && hit->object->name() == "Floor";
  }
};

TEST(Services, TwoEnginesSideBySideShareNothing) {
  Side a(true);
  auto b = std::make_unique<Side>(false);

  EXPECT_NE(&a.devices(), &b->devices());
  EXPECT_NE(&a.actions(), &b->actions());
  EXPECT_NE(&a.audio(), &b->audio());
  EXPECT_NE(&a.nav(), &b->nav());
  EXPECT_NE(&a.physics(), &b->physics());

  // Devices and actions: a key on one engine is that engine's alone, and stepping one engine
  // neither updates the other's actions nor moves its "this frame".
  a.devices().keyDown(Key::Space);
  a.frame();
  b->frame();
  EXPECT_TRUE(a.jump.WasPerformedThisFrame());
  EXPECT_FALSE(b->devices().keyboard().held(Key::Space));
  EXPECT_FALSE(b->jump.IsPressed());
  b->devices().keyDown(Key::Space);
  b->frame();
  a.frame();
  EXPECT_TRUE(b->jump.WasPerformedThisFrame()) << "still the frame of b that pressed it";
  EXPECT_FALSE(a.jump.WasPerformedThisFrame());
  EXPECT_TRUE(a.jump.IsPressed());
  EXPECT_EQ(a.actions().enabledCount(), 1u);
  EXPECT_EQ(b->actions().enabledCount(), 1u);

  // Sound, navigation and physics hold only their own engine's scene.
  EXPECT_EQ(a.audio().mixer().activeVoices(), 1);
  EXPECT_EQ(b->audio().mixer().activeVoices(), 0);
  EXPECT_TRUE(a.nav().hasMesh());
  EXPECT_FALSE(b->nav().hasMesh());
  EXPECT_EQ(a.physics().colliderCount(), 1);
  EXPECT_EQ(b->physics().colliderCount(), 0);
  EXPECT_TRUE(a.floorBelow());
  EXPECT_FALSE(b->floorBelow());

  // The second engine goes: its actions are disabled, the first's run on.
  b.reset();
  a.devices().keyUp(Key::Space);
  a.frame();
  EXPECT_TRUE(a.jump.enabled());
  EXPECT_TRUE(a.jump.WasReleasedThisFrame());
  EXPECT_EQ(a.audio().mixer().activeVoices(), 1);
  EXPECT_TRUE(a.nav().hasMesh());
  EXPECT_TRUE(a.floorBelow());
}

TEST(Services, AnEngineThatShutsDownDisablesTheActionsEnabledOnIt) {
  std::vector<std::string> heard;
  auto side = std::make_unique<Side>(false);
  side->jump.canceled.add([&](const engine::input::CallbackContext& c) {
    heard.push_back(engine::input::actionPhaseName(c.phase()));
  });
  side->devices().keyDown(Key::Space);
  side->frame();
  ASSERT_TRUE(side->jump.IsPressed());
  side->engine.shutdown();
  EXPECT_FALSE(side->jump.enabled());
  EXPECT_EQ(heard, (std::vector<std::string>{"Canceled"})) << "an action in progress hears canceled";
  EXPECT_EQ(side->engine.service<engine::input::ActionSystem>(), nullptr);
}

}  // namespace

// Animators and cut-scene players declared in scene files.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/data/scene_files.h"

using animtest::Receiver;
using animtest::World;
using engine::anim::Animator;
using engine::anim::Timeline;

namespace {

TEST(AnimationSceneData, ScenesDeclareAnimatorsAndCutScenes) {
  World w;
  engine::data::SceneFiles files;
  w.engine.setSceneSource(&files);
  std::filesystem::create_directories(w.root / "scenes");
  w.write("animation/door.json",
          R"({"layers": [{"states": [{"name": "closed"}, {"name": "pntubuka"}]}]})");
  // The two tracks find their targets differently: "door" names an object path here, while "calls"
  // has none and gets its object from the bindings in the scene. At 1/64 s per frame the clip
  // starts after 16 frames and the marker falls on frame 32, exactly at the end of play.
  w.write("timelines/meal.json", R"({"duration": 0.5, "tracks": [
    {"type": "animation", "name": "door", "object": "/Door", "clips": [{"start": 0.25, "state": "pntubuka"}]},
    {"type": "event", "name": "calls", "markers": [{"time": 0.5, "operation": "say", "argument": "labirin"}]}]})");
  w.write("scenes/meal.json", R"({"objects": [
    {"name": "Door", "components": [{"type": "Animator",
      "fields": {"definition": "door", "speed": 2, "cullingMode": "CullCompletely", "updateMode": "UnscaledTime"}}]},
    {"name": "Listener", "components": [{"type": "AnimTestReceiver"}]},
    {"name": "Cutscene", "components": [{"type": "Timeline", "fields": {
      "asset": "meal", "wrapMode": "None",
      "bindings": [{"track": "calls", "object": "Listener"}],
      "finished": [{"target": "Listener", "component": "AnimTestReceiver", "operation": "hit"}]}}]}
  ]})");
  // The definition name is misspelt, so setting the field fails while the scene loads.
  w.write("scenes/broken.json", R"({"objects": [
    {"name": "Door", "components": [{"type": "Animator", "fields": {"definition": "dor"}}]}]})");

  w.engine.loadScene("meal");
  // The load is followed by a frame before its result is looked at.
  w.frame();
  ASSERT_EQ(w.engine.lastLoadError(), "");
  auto* door = w.engine.find<Animator>();
  auto* listener = w.engine.find<Receiver>();
  auto* cut = w.engine.find<Timeline>();
  // An ASSERT, because the pointers are dereferenced from here on.
  ASSERT_TRUE(door && listener && cut);
  EXPECT_EQ(door->definition(), "door");
  EXPECT_FLOAT_EQ(door->speed, 2);
  EXPECT_EQ(door->cullingMode, engine::anim::CullingMode::CullCompletely);
  EXPECT_EQ(door->updateMode, engine::anim::UpdateMode::UnscaledTime);
  EXPECT_EQ(cut->state(), Timeline::PlayState::Playing)
      << "its object was active when the scene came to life";
  w.frame(32);
  // The door keeps the state that the cut scene gave it after the play has ended.
  EXPECT_EQ(door->GetCurrentState().name, "pntubuka");
  ASSERT_EQ(listener->calls.size(), 2u);
  // A marker at the very end is still called, and it comes before the finished calls.
  EXPECT_EQ(listener->calls[0].what, "say labirin");
  EXPECT_EQ(listener->calls[1].what, "hit") << "the end of play runs the scene's calls";
  EXPECT_EQ(cut->state(), Timeline::PlayState::Stopped);

  w.engine.loadScene("broken");
  w.frame();
  EXPECT_NE(w.engine.lastLoadError().find("animation/dor.json: no such state-machine file"),
            std::string::npos)
      << w.engine.lastLoadError();
  // A failed load leaves the scene that was running in place.
  EXPECT_EQ(w.engine.activeScene()->name(), "meal");
}

}  // namespace

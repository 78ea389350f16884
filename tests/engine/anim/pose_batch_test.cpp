// The animation service makes its animators' pose writes together after the last one: whatever
// runs in between and could look at a pose must still see every write that came before it.
#include <gtest/gtest.h>

#include "anim_fixture.h"

using animtest::World;
using engine::anim::Animator;

namespace {

// Records the z of a transform when called by a clip event, and when enabled.
class Looker : public engine::Behaviour {
 public:
  engine::Transform* watched = nullptr;
  std::vector<float> seen;
  void look() { seen.push_back(watched->localPosition().z); }

 protected:
  void onEnable() override {
    if (watched) look();
  }
};

const bool registered = [] {
  engine::reflect::Class<Looker>("AnimTestLooker")
      .base<engine::Behaviour>()
      .method("look", &Looker::look);
  return true;
}();

// The object's own z follows the state's normalised time.
const char* mover =
    R"({"layers": [{"states": [{"name": "move", "loop": true, "clip": {"length": 1, "curves": [
  {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]}}]}]})";

// Frame n (from 1) of a 1/64 s step: z after it.
float zAt(int frame) { return static_cast<float>(frame) / 64; }

TEST(PoseBatch, AClipEventOfALaterAnimatorSeesThePoseWrittenBeforeIt) {
  World w;
  w.write("animation/mover.json", mover);
  w.write("animation/looker.json", R"({"layers": [{"states": [{"name": "wait", "loop": true,
    "clip": {"length": 1, "events": [{"time": 0.25, "operation": "look"}], "curves": []}}]}]})");
  Animator& moving = w.animated("mover", "Mover");
  auto& eyes = w.object("Eyes");
  auto* looker = eyes.addComponent<Looker>();
  looker->watched = &moving.transform();
  eyes.addComponent<Animator>()->definition("looker");
  w.frame(16);
  ASSERT_EQ(looker->seen.size(), 1u);
  EXPECT_FLOAT_EQ(looker->seen[0], zAt(16)) << "the mover's write of the same frame";
}

TEST(PoseBatch, AnActiveFlagSetByALaterAnimatorWakesComponentsThatSeeThePose) {
  World w;
  w.write("animation/mover.json", mover);
  w.write("animation/switch.json", R"({"layers": [{"states": [{"name": "on", "loop": true,
    "clip": {"length": 1, "curves": [{"path": "Lamp", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.25, "value": true}]}]}}]}]})");
  Animator& moving = w.animated("mover", "Mover");
  auto& switcher = w.object("Switcher");
  auto& lamp = w.object("Lamp", &switcher);
  auto* looker = lamp.addComponent<Looker>();
  lamp.setActive(false);
  looker->watched = &moving.transform();
  switcher.addComponent<Animator>()->definition("switch");
  w.frame(16);
  ASSERT_TRUE(lamp.activeSelf());
  ASSERT_EQ(looker->seen.size(), 1u);
  EXPECT_FLOAT_EQ(looker->seen[0], zAt(16));
}

TEST(PoseBatch, ALaterAnimatorBlendsOverThePoseWrittenBeforeIt) {
  World w;
  // A layer at half weight over a base that keys nothing: half-way from what is there to z = 4.
  w.write("animation/mover.json", mover);
  w.write("animation/over.json", R"({"layers": [
    {"name": "Base", "states": [{"name": "idle"}]},
    {"name": "Over", "weight": 0.5, "states": [{"name": "up", "loop": true, "clip": {"curves": [
      {"path": "Mover", "property": "position", "keys": [{"time": 0, "value": [0, 0, 4]}]}]}}]}]})");
  auto& root = w.object("Root");
  auto& moverObject = w.object("Mover", &root);
  ASSERT_TRUE(moverObject.addComponent<Animator>()->definition("mover"));
  ASSERT_TRUE(root.addComponent<Animator>()->definition("over"));
  for (int frame = 1; frame <= 8; ++frame) {
    w.frame();
    EXPECT_FLOAT_EQ(moverObject.transform().localPosition().z, zAt(frame) + (4 - zAt(frame)) * 0.5f)
        << "frame " << frame;
  }
}

TEST(PoseBatch, OfTwoAnimatorsWritingOnePartTheLaterWins) {
  World w;
  w.write("animation/mover.json", mover);
  w.write("animation/holder.json",
          R"({"layers": [{"states": [{"name": "hold", "loop": true, "clip": {"curves": [
    {"path": "Mover", "property": "position", "keys": [{"time": 0, "value": [0, 0, 9]}]}]}}]}]})");
  auto& root = w.object("Root");
  auto& moverObject = w.object("Mover", &root);
  ASSERT_TRUE(moverObject.addComponent<Animator>()->definition("mover"));
  ASSERT_TRUE(root.addComponent<Animator>()->definition("holder"));
  w.frame(4);
  EXPECT_FLOAT_EQ(moverObject.transform().localPosition().z, 9.0f);
}

// The rotations of a frame are converted together, four at a time: each part still gets what its
// own angles give, positions written among them stay in their place, and the later of two
// animators writing one part's rotation wins.
TEST(PoseBatch, RotationsConvertedTogetherGoEachToItsOwnPart) {
  const glm::vec3 angles[] = {{10, 20, 30}, {0, 90, 0},  {-45, 0, 720}, {0, 0, 0},
                              {1, 2, 3},    {0, 359, 0}, {170, -80, 5}};
  std::string curves;
  for (std::size_t i = 0; i < std::size(angles); ++i) {
    const glm::vec3& a = angles[i];
    curves += (i ? "," : "") + std::string(R"({"path": "P)") + std::to_string(i) +
              R"(", "property": "rotation", "keys": [{"time": 0, "value": [)" +
              std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z) + "]}]}";
    if (i == 2)
      curves +=
          R"(, {"path": "P2", "property": "position", "keys": [{"time": 0, "value": [0, 0, 4]}]})";
  }
  World w;
  w.write("animation/parts.json",
          R"({"layers": [{"states": [{"name": "hold", "loop": true, "clip": {"curves": [)" +
              curves + "]}}]}]}");
  w.write("animation/over.json",
          R"({"layers": [{"states": [{"name": "hold", "loop": true, "clip": {"curves": [
    {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 33]}]}]}}]}]})");
  auto& root = w.object("Root");
  std::vector<engine::SceneObject*> parts;
  for (std::size_t i = 0; i < std::size(angles); ++i)
    parts.push_back(&w.object("P" + std::to_string(i), &root));
  ASSERT_TRUE(root.addComponent<Animator>()->definition("parts"));
  ASSERT_TRUE(parts[5]->addComponent<Animator>()->definition("over"));
  w.frame(2);
  for (std::size_t i = 0; i < std::size(angles); ++i) {
    const glm::quat expected = engine::fromEuler(i == 5 ? glm::vec3(0, 0, 33) : angles[i]);
    const glm::quat got = parts[i]->transform().localRotation();
    EXPECT_TRUE(got == expected) << "part " << i;
  }
  EXPECT_FLOAT_EQ(parts[2]->transform().localPosition().z, 4.0f);
}

}  // namespace

// The game's figures and props as the scenes will use them: the parts other components reach
// for are where those components look, and the animations move what they are meant to move.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "levelmap_fixture.h"

namespace {

using engine::SceneObject;
using engine::anim::Animator;
using engine::physics::Collider;

class GameTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.root(), "", 0});
    engine_->setSceneSource(&files_);
    engine::audio::attach(*engine_, true);
    engine::anim::attach(*engine_);
    engine_->loadScene("uji");
    frame();
    ASSERT_EQ(engine_->lastLoadError(), "");
  }
  void TearDown() override { engine_.reset(); }

  SceneObject& make(const std::string& name) {
    SceneObject* o = engine_->instantiate(name);
    if (!o) throw std::runtime_error("the template " + name + " does not build");
    return *o;
  }
  void frame() { engine_->step(1.0 / 60); }
  // Plays `state` from its start and calls `sample` after each frame for `seconds`.
  void playFor(Animator& animator, const std::string& state, double seconds,
               const std::function<void(double)>& sample) {
    animator.Play(state, 0, 0);
    for (double t = 1.0 / 60; t <= seconds + 1e-9; t += 1.0 / 60) {
      frame();
      sample(t);
    }
  }
  static glm::vec3 at(SceneObject& root, const std::string& path) {
    SceneObject* o = root.transform().find(path) ? &root.transform().find(path)->object() : nullptr;
    if (!o) throw std::runtime_error("no part " + path);
    return o->transform().position();
  }

  maptest::GameFolder folder_;
  engine::data::SceneFiles files_;
  std::unique_ptr<engine::Engine> engine_;
};

// The span of one coordinate over a run.
struct Range {
  float low = 1e9f, high = -1e9f;
  void add(float v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  float span() const { return high - low; }
};

TEST_F(GameTemplates, TroktrokRunsStandsCrouchesAndStrikesReadably) {
  SceneObject& t = make("troktrok");
  auto* animator = t.getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetCurrentState().name, "diem");
  const std::string body = "Pinggul/Badan";
  auto knee = [&] { return at(t, "Pinggul/PahaKiri/LututKiri") - at(t, "Pinggul/PahaKiri"); };
  auto lean = [&] { return at(t, body + "/Leher").z - at(t, "Pinggul").z; };

  // Running: the legs swing well forward and back of the hips, the body leans into the run,
  // the hips bob, the right hand reaches forward in turn.
  Range stride, leaning, bob, reach;
  playFor(*animator, "lari", 0.7, [&](double) {
    stride.add(knee().z);
    leaning.add(lean());
    bob.add(at(t, "Pinggul").y);
    reach.add(at(t, body + "/BahuKanan/SikuKanan/TanganKanan").z - at(t, body + "/BahuKanan").z);
  });
  EXPECT_GT(stride.span(), 0.5f);
  EXPECT_GT(leaning.low, 0.35f);
  EXPECT_GT(bob.span(), 0.05f);
  EXPECT_GT(reach.high, 0.5f);

  // Standing still: the legs stay under the body; it stoops, but far less than when running.
  Range still, stoop;
  playFor(*animator, "diem", 4, [&](double) {
    still.add(knee().z);
    stoop.add(lean());
  });
  EXPECT_LT(still.span(), 0.1f);
  EXPECT_LT(stoop.high, leaning.low);

  // The wind-up: sunk low, the arms spread wide.
  Range hips, spread;
  playFor(*animator, "diemsilat", 1.2, [&](double) {
    hips.add(at(t, "Pinggul").y);
    spread.add(at(t, body + "/BahuKanan/SikuKanan/TanganKanan").x -
               at(t, body + "/BahuKiri/SikuKiri/TanganKiri").x);
  });
  EXPECT_LT(hips.high, 0.85f);
  EXPECT_GT(spread.low, 0.9f);

  // The blow: the right hand goes up above the head, then comes down in front of the body; it
  // plays once and holds.
  struct Sample {
    double time;
    glm::vec3 hand, shoulder;
  };
  std::vector<Sample> blow;
  playFor(*animator, "mukul1", 1.1, [&](double time) {
    blow.push_back(
        {time, at(t, body + "/BahuKanan/SikuKanan/TanganKanan"), at(t, body + "/BahuKanan")});
  });
  auto top = std::max_element(blow.begin(), blow.end(),
                              [](const Sample& a, const Sample& b) { return a.hand.y < b.hand.y; });
  EXPECT_GT(top->hand.y, at(t, body + "/Leher/Kepala").y);
  auto struck = std::find_if(top, blow.end(), [](const Sample& s) {
    return s.hand.y < s.shoulder.y && s.hand.z - s.shoulder.z > 0.3f;
  });
  ASSERT_NE(struck, blow.end()) << "the hand never comes down in front after it was raised";
  EXPECT_LT(struck->time - top->time, 0.3);
  EXPECT_FALSE(animator->GetCurrentState().loop);
}

TEST_F(GameTemplates, TheDoorStaysShutUntilItIsOpened) {
  SceneObject& door = make("pintu");
  auto* animator = door.getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  const glm::vec3 shut = at(door, "Engsel/Daun");
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_LT(glm::length(at(door, "Engsel/Daun") - shut), 1e-4f);
  playFor(*animator, "pntubuka", 2.5, [](double) {});
  // Seen from above, the leaf has swung about its hinge to stand across the opening's side, into
  // the room in front (+Z).
  const glm::vec3 flat(1, 0, 1);
  const glm::vec3 open = (at(door, "Engsel/Daun") - at(door, "Engsel")) * flat,
                  closed = (shut - at(door, "Engsel")) * flat;
  const float degrees =
      glm::degrees(std::acos(glm::dot(glm::normalize(open), glm::normalize(closed))));
  EXPECT_GT(degrees, 80.0f);
  EXPECT_GT(open.z, 0.4f);
}

// The labyrinth's gate opens outwards, away from the player who opens it in the labyrinth: both
// leaves swing about their posts into the room in front (+Z).
TEST_F(GameTemplates, TheGatesLeavesSwingIntoTheRoomInFront) {
  SceneObject& gate = make("gerbang");
  auto* animator = gate.getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  const glm::vec3 flat(1, 0, 1);
  for (const char* side : {"EngselBarat", "EngselTimur"}) {
    SCOPED_TRACE(side);
    const glm::vec3 leaf = (at(gate, std::string(side) + "/Daun") - at(gate, side)) * flat;
    EXPECT_NEAR(leaf.z, 0, 1e-4f) << "shut: across the opening";
  }
  playFor(*animator, "buka", 3.3, [](double) {});
  for (const char* side : {"EngselBarat", "EngselTimur"}) {
    SCOPED_TRACE(side);
    const glm::vec3 leaf = (at(gate, std::string(side) + "/Daun") - at(gate, side)) * flat;
    EXPECT_GT(leaf.z, 0.3f);
    EXPECT_LT(std::abs(leaf.x), 0.1f) << "open: standing along the gateway's side";
  }
}

// What the scenes hang on a figure or a door with their own state machines: the bedroom door's
// opening puts out its guide marker and stops the knocking on it; troktrok's wind-up in the
// labyrinth sounds the bell once, then holds the crouched wind-up.
TEST_F(GameTemplates, TheLevelsStateMachinesSwitchWhatHangsOnTheFigures) {
  SceneObject& door = make("pintu");
  auto& scene = *engine_->activeScene();
  for (const char* part : {"Tanda", "Ketukan"}) scene.createObject(part, &door.transform());
  ASSERT_TRUE(door.getComponent<Animator>()->definition("pintu_kamar"));
  frame();
  EXPECT_TRUE(door.transform().find("Tanda")->object().activeSelf());
  playFor(*door.getComponent<Animator>(), "pntubuka", 0.2, [](double) {});
  EXPECT_FALSE(door.transform().find("Tanda")->object().activeSelf());
  EXPECT_FALSE(door.transform().find("Ketukan")->object().activeSelf());

  SceneObject& trok = make("troktrok");
  SceneObject& toll = scene.createObject("Dentang", &trok.transform());
  toll.setActive(false);
  auto* animator = trok.getComponent<Animator>();
  ASSERT_TRUE(animator->definition("troktrok_labirin"));
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FALSE(toll.activeSelf()) << "standing still, it makes no sound";
  playFor(*animator, "diemsilat", 1.0, [](double) {});
  EXPECT_TRUE(toll.activeSelf());
  EXPECT_EQ(animator->GetCurrentState().name, "ancang");
  EXPECT_TRUE(animator->GetCurrentState().loop);
}

TEST_F(GameTemplates, TheAxeSwingsOnEveryPantekAndComesBackToRest) {
  SceneObject& axe = make("kapak_tangan");
  auto* animator = axe.getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  frame();
  const glm::vec3 rest = at(axe, "Pegangan/Mata");
  for (int swing = 0; swing < 2; ++swing) {
    SCOPED_TRACE(swing);
    animator->SetTrigger("pantek");
    Range down;
    for (int i = 0; i < 20; ++i) {
      frame();
      down.add(at(axe, "Pegangan/Mata").y);
    }
    EXPECT_EQ(animator->GetCurrentState().name, "pantek");
    // The blade comes down well below where it rests.
    EXPECT_LT(down.low, rest.y - 0.25f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(animator->GetCurrentState().name, "siaga");
  }
}

// What other components reach on each template: the renderer, light, sound and collider they
// switch, the tag and layer they test.
TEST_F(GameTemplates, PartsSitWhereTheStoryLooksForThem) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> check;
  };
  auto collidersOf = [](SceneObject& o) { return o.getComponentsInChildren<Collider>(true); };
  for (const Case& c : std::initializer_list<Case>{
           {"troktrok",
            [&](SceneObject& o) {
              EXPECT_EQ(o.tag(), "dadozadi");
              auto* capsule = o.getComponent<engine::physics::CapsuleCollider>();
              ASSERT_NE(capsule, nullptr);
              EXPECT_TRUE(capsule->isTrigger);
            }},
           {"troktrok_diam",
            [&](SceneObject& o) {
              // Seen by a sight ray cast against its own layer: a solid collider, not a trigger.
              EXPECT_EQ(o.layer(), 9);
              auto* capsule = o.getComponent<engine::physics::CapsuleCollider>();
              ASSERT_NE(capsule, nullptr);
              EXPECT_FALSE(capsule->isTrigger);
            }},
           {"hp_bunyi",
            [&](SceneObject& o) {
              // Switching the alarm off disables the root's sound and renderer and the first
              // light below it: the screen goes dark, the phone itself stays.
              EXPECT_NE(o.getComponent<engine::audio::AudioSource>(), nullptr);
              EXPECT_NE(o.getComponent<engine::MeshRenderer>(), nullptr);
              EXPECT_EQ(o.getComponentsInChildren<engine::Light>().size(), 1u);
              EXPECT_GT(o.getComponentsInChildren<engine::MeshRenderer>().size(), 1u);
              // Held in the hand, a collider would stop the interaction ray at the phone.
              EXPECT_TRUE(collidersOf(o).empty());
            }},
           {"hp",
            [&](SceneObject& o) {
              EXPECT_NE(o.getComponent<engine::MeshRenderer>(), nullptr);
              EXPECT_TRUE(o.getComponentsInChildren<engine::Light>().empty());
              EXPECT_TRUE(collidersOf(o).empty());
            }},
           {"surat",
            [&](SceneObject& o) {
              // Reading it switches off its own renderer and collider: nothing of it may remain.
              EXPECT_NE(o.getComponent<engine::physics::BoxCollider>(), nullptr);
              EXPECT_EQ(o.getComponentsInChildren<engine::MeshRenderer>().size(), 1u);
              EXPECT_NE(o.getComponent<engine::MeshRenderer>(), nullptr);
            }},
           {"kapak_tangan", [&](SceneObject& o) { EXPECT_TRUE(collidersOf(o).empty()); }},
           {"tanda", [&](SceneObject& o) { EXPECT_TRUE(collidersOf(o).empty()); }},
           {"lampu_kamar",
            [&](SceneObject& o) {
              auto lights = o.getComponentsInChildren<engine::Light>(true);
              ASSERT_EQ(lights.size(), 1u);
              EXPECT_FALSE(lights[0]->enabled());
            }},
       }) {
    SCOPED_TRACE(c.name);
    c.check(make(c.name));
  }
  // Whatever is clicked has a collider of its own on its root, on the layer the ray sees.
  for (const char* name :
       {"pintu", "papan", "kapak", "surat", "saklar", "jam_dinding", "jam_gede", "lonceng", "gerbang",
        "lauk_mie", "lauk_telur", "lauk_ayam", "lauk_ikan", "lauk_tempe", "lauk_sambal"}) {
    SCOPED_TRACE(name);
    SceneObject& o = make(name);
    EXPECT_NE(o.getComponent<Collider>(), nullptr);
    EXPECT_EQ(o.layer(), 0);
  }
}

// The map sets dishes on a shelf's middle board, inside the shelf's box: the interaction ray
// (the Default layer) must meet the dish there, while the body still stops at the shelf.
TEST_F(GameTemplates, ADishOnAShelfIsWhatTheRayMeets) {
  SceneObject& shelf = make("rak");
  SceneObject& dish = make("lauk_telur");
  dish.transform().position({0, 1.0f, 0});
  frame();
  auto* physics = engine_->service<engine::physics::Physics>();
  ASSERT_NE(physics, nullptr);
  const auto hit = physics->raycast({0, 1.3f, 1.2f}, glm::normalize(glm::vec3{0, -0.22f, -1}), 3,
                                    engine::LayerMask(1));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, &dish);
  // Any layer: what a character controller or a sight ray would meet first is the shelf.
  const auto body = physics->raycast({0, 1.3f, 1.2f}, glm::normalize(glm::vec3{0, -0.22f, -1}), 3,
                                     engine::allLayers);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(body->object, &shelf);
}

}  // namespace

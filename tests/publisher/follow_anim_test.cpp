#include "publisher/FollowAnim.h"

#include <gtest/gtest.h>

#include "publisher_world.h"

namespace {

using engine::anim::Animator;
using publishertest::PublisherWorld;

// The fixture: troktrok and its shadow double, which follows it; a model whose FollowAnim has no
// source, and one whose source is its own state machine.
struct ShadowWorld : PublisherWorld {
  ShadowWorld() {
    load("bayangan");
    frame();
  }
  Animator& troktrok() { return component<Animator>("Troktrok"); }
  Animator& shadow() { return component<Animator>("Bayangan"); }
  void expectSameStates() {
    ASSERT_EQ(shadow().layerCount(), troktrok().layerCount());
    for (int l = 0; l < troktrok().layerCount(); ++l) {
      const engine::anim::StateInfo a = troktrok().GetCurrentState(l), b = shadow().GetCurrentState(l);
      EXPECT_EQ(b.fullPathHash, a.fullPathHash) << "layer " << l << ": " << b.name << " for " << a.name;
      EXPECT_DOUBLE_EQ(b.normalizedTime, a.normalizedTime) << "layer " << l;
    }
  }
};

TEST(FollowAnim, TheShadowMovesAsOneWithItsModel) {
  ShadowWorld w;
  EXPECT_EQ(w.shadow().runtimeDefinition(), w.troktrok().runtimeDefinition());
  w.troktrok().speed = 1.25f;
  w.troktrok().cullingMode = engine::anim::CullingMode::CullCompletely;
  w.troktrok().updateMode = engine::anim::UpdateMode::UnscaledTime;
  w.troktrok().applyRootMotion = true;
  w.troktrok().SetBool("lari", true);
  w.troktrok().SetFloat("kecepatan", 2.5f);
  w.troktrok().SetInteger("amarah", 3);
  w.seconds(1.3);
  EXPECT_EQ(w.troktrok().GetCurrentState(0).name, "jalan");
  EXPECT_EQ(w.troktrok().GetCurrentState(1).name, "geleng");
  w.expectSameStates();
  EXPECT_EQ(w.shadow().speed, 1.25f);
  EXPECT_EQ(w.shadow().cullingMode, engine::anim::CullingMode::CullCompletely);
  EXPECT_EQ(w.shadow().updateMode, engine::anim::UpdateMode::UnscaledTime);
  EXPECT_TRUE(w.shadow().applyRootMotion);
  EXPECT_TRUE(w.shadow().GetBool("lari"));
  EXPECT_EQ(w.shadow().GetFloat("kecepatan"), 2.5f);
  EXPECT_EQ(w.shadow().GetInteger("amarah"), 3);
  // What the clips key lands on both bodies alike.
  EXPECT_EQ(w.object("Bayangan/Badan").transform().localPosition(),
            w.object("Troktrok/Badan").transform().localPosition());
}

TEST(FollowAnim, ASwappedDefinitionIsTakenInTheSameFrame) {
  ShadowWorld w;
  ASSERT_TRUE(w.troktrok().definition("model_ikut_marah"));
  w.frame();
  EXPECT_EQ(w.shadow().definition(), "model_ikut_marah");
  EXPECT_EQ(w.shadow().runtimeDefinition(), w.troktrok().runtimeDefinition());
  EXPECT_EQ(w.shadow().GetCurrentState(0).name, "kejar");
  w.expectSameStates();
}

TEST(FollowAnim, ATriggerIsSetOnTheFollowerUntilItsOwnMachineConsumesIt) {
  ShadowWorld w;
  w.troktrok().SetBool("lari", true);
  w.frame(2);
  ASSERT_EQ(w.troktrok().GetCurrentState(0).name, "jalan");
  // In "jalan" no transition takes the trigger: it stays set on both.
  w.troktrok().SetTrigger("serang");
  w.frame();
  EXPECT_TRUE(w.shadow().GetBool("serang"));
  w.troktrok().ResetTrigger("serang");
  w.frame();
  EXPECT_TRUE(w.shadow().GetBool("serang"));  // the follower never clears it
  // Back in "diam", the follower's own machine takes its trigger; the source has none.
  w.troktrok().SetBool("lari", false);
  w.frame(3);
  EXPECT_FALSE(w.shadow().GetBool("serang"));
  EXPECT_FALSE(w.troktrok().GetBool("serang"));
  w.expectSameStates();  // forced back into the source's state
}

TEST(FollowAnim, WithoutASourceOrFollowingItselfNothingIsCopied) {
  ShadowWorld w;
  for (const char* path : {"Sendiri", "Cermin"}) {
    Animator& own = w.component<Animator>(path);
    own.SetInteger("amarah", 7);
    own.speed = 0.5f;
  }
  w.troktrok().SetInteger("amarah", 1);
  w.troktrok().speed = 2;
  w.frame(3);
  for (const char* path : {"Sendiri", "Cermin"}) {
    Animator& own = w.component<Animator>(path);
    EXPECT_EQ(own.GetInteger("amarah"), 7) << path;
    EXPECT_EQ(own.speed, 0.5f) << path;
    EXPECT_EQ(own.GetCurrentState(1).name, "geleng") << path;  // its own transitions run
  }
}

}  // namespace

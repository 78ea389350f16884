#include "game/story/npcgerak.h"

void npcgerak::onFrame() {
  if (ngejar) runTo(tujuan, "tujuan");
  if (ngejar2) runTo(tujuan2, "tujuan2");
  // Switched once, to where the frame ends: off for the first goal and on again for the
  // second in the same frame would restart the footsteps every frame.
  footsteps(ngejar || ngejar2);
}

void npcgerak::runTo(const engine::Handle<engine::Transform>& goal, const char* field) {
  engine::Transform* target = links_(goal, field);
  engine::nav::NavAgent* agent = links_(nav, "nav");
  if (target && agent) agent->SetDestination(target->position());
  if (engine::anim::Animator* animator = links_(anim, "anim")) animator->Play(animlari);
}

void npcgerak::footsteps(bool on) {
  if (engine::audio::AudioSource* steps = links_(sfxkaki, "sfxkaki")) steps->enabled(on);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<npcgerak>("npcgerak")
      .base<engine::Behaviour>()
      .requiredField("nav", &npcgerak::nav)
      .requiredField("sfxkaki", &npcgerak::sfxkaki)
      .field("ngejar", &npcgerak::ngejar)
      .field("ngejar2", &npcgerak::ngejar2)
      .requiredField("tujuan", &npcgerak::tujuan)
      .field("tujuan2", &npcgerak::tujuan2)
      .requiredField("anim", &npcgerak::anim)
      .field("animlari", &npcgerak::animlari);
  return true;
}();
}  // namespace

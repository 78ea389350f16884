/*
 * The click flips a flag and the frame pass copies it to the lamp, so the flag's starting value
 * also applies before any click.
 */
#include "game/story/saklar.h"

void saklar::interaksi() {
  lampuidup = !lampuidup;
  if (auto* click = links_(sfx, "sfx")) click->Play();
}

void saklar::onFrame() {
  if (engine::Light* lamp = links_(lmp, "lmp")) lamp->enabled(lampuidup);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<saklar>("saklar")
      .base<interak>()
      .field("lampuidup", &saklar::lampuidup)
      .requiredField("lmp", &saklar::lmp)
      .requiredField("sfx", &saklar::sfx);
  return true;
}();
}  // namespace

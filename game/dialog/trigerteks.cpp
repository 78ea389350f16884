/*
 * Keeps a label's text apart from its visibility: setkata writes the text and raises a flag, and
 * onFrame carries the flag over to the label's object.
 */
#include "game/dialog/trigerteks.h"

#include "engine/core/scene_object.h"

void trigerteks::setkata(std::string key) {
  if (teks) teks->text(std::move(key));
  teksmuncul = true;
}

void trigerteks::onFrame() {
  if (teks && teks->object().activeSelf() != teksmuncul) teks->object().setActive(teksmuncul);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<trigerteks>("trigerteks")
      .base<engine::Behaviour>()
      .field("teks", &trigerteks::teks)
      .field("teksmuncul", &trigerteks::teksmuncul)
      .method("setkata", &trigerteks::setkata);
  return true;
}();
}  // namespace

#include "engine/ui/rich_label.h"
#include "tests/translator/game/translation_world.h"

namespace translatortest {

void firstFrameReader::onFirstFrame() {
  if (auto* label = object().getComponent<engine::ui::RichLabel>()) seen = label->text();
}

namespace {
const bool registered = [] {
  engine::reflect::Class<firstFrameReader>("firstFrameReader")
      .base<engine::Behaviour>()
      .field("seen", &firstFrameReader::seen);
  engine::reflect::Class<pintuUji>("pintuUji").base<interak>();
  return true;
}();
}  // namespace

}  // namespace translatortest

/*
 * Defines the first-frame read of the test component and the static texts, and registers the test
 * types with the member model during static initialisation, so that they are known by name before
 * a test starts an engine.
 */
#include <memory>

#include "engine/ui/rich_label.h"
#include "tests/translator/game/translation_world.h"
#include "translator/translate_attribute.h"

namespace translatortest {

void firstFrameReader::onFirstFrame() {
  if (auto* label = object().getComponent<engine::ui::RichLabel>()) seen = label->text();
}

std::string pengumuman::judul;
std::vector<std::string> pengumuman::baris;
std::string pengumuman::tanpaTanda;

namespace {
const bool registered = [] {
  engine::reflect::Class<firstFrameReader>("firstFrameReader")
      .base<engine::Behaviour>()
      .field("seen", &firstFrameReader::seen);
  engine::reflect::Class<pintuUji>("pintuUji").base<interak>();
  // Each mark belongs to the field named just before it; tanpaTanda gets none, so start-up leaves
  // it as written.
  engine::reflect::Class<pengumuman>("pengumuman")
      .staticField("judul", &pengumuman::judul)
      .mark(std::make_shared<AdTranslator::TranslateAttribute>())
      .staticField("baris", &pengumuman::baris)
      .mark(std::make_shared<AdTranslator::TranslateAttribute>("[Iter]"))
      .staticField("tanpaTanda", &pengumuman::tanpaTanda);
  return true;
}();
}  // namespace

}  // namespace translatortest

/*
 * Runs the translation pass on the component's own scene object, and registers the component type
 * during static initialisation.
 */
#include "translator/translator.h"

#include "engine/core/scene_object.h"
#include "translator/translator_utils.h"

namespace AdTranslator {

void Translator::Tran() {
  // If this throws, destroy() is not reached and the component stays on its object.
  TranslatorUtils::Translate(&object());
  destroy();
}

struct TranslatorRegistration {
  static void Register() {
    engine::reflect::Class<Translator>("Translator")
        .base<engine::Behaviour>()
        .executionOrder(Translator::ExecutionOrder)
        .onePerObject()
        .method("Tran", &Translator::Tran, engine::reflect::Access::Private);
  }
};

namespace {
const bool registered = [] {
  TranslatorRegistration::Register();
  return true;
}();
}  // namespace

}  // namespace AdTranslator

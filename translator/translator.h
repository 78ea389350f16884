// The translator component: the scene data puts one on each scene object whose texts are to be
// translated. On its first frame, after the first-frame work of every component of a lower
// execution order (all default-order ones included), it translates the configured texts of its
// own scene object's components (TranslatorUtils::Translate) and then removes itself, so an
// object is translated once per life; texts written afterwards stay as written. Its children
// are not translated: each needs a translator of its own.
//
// For the objects of a loaded scene the pass runs in the scene's first frame; for an object
// activated or made from a template later, in its own first frame. A component that reads one
// of the texts in its own first-frame work of that same frame reads the source text.
//
// A scene object takes at most one. If the pass fails (the registry could not be set up, or a
// path names a member a component lacks), the error is logged and the component stays, without
// running again.
#pragma once

#include "engine/core/component.h"

namespace AdTranslator {

class Translator : public engine::Behaviour {
 public:
  static constexpr int ExecutionOrder = 100000000;

 protected:
  void onFirstFrame() override { Tran(); }

 private:
  friend struct TranslatorRegistration;
  void Tran();
};

}  // namespace AdTranslator

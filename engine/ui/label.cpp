#include "engine/ui/label.h"

namespace engine::ui {
namespace {
const bool registered = [] {
  reflect::Class<Label>("Label")
      .module("engine")
      .base<TextGraphic>()
      .property("text", [](Label& l) { return l.text(); }, [](Label& l, std::string t) { l.text(std::move(t)); });
  return true;
}();
}  // namespace
}  // namespace engine::ui

#include "game/story/laukmanager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"

void laukmanager::onFrame() {
  if (!nyarilauk) return;
  links_.show(laukcountUI, "laukcountUI");
  const std::string count = std::to_string(laukcount) + " / 6";
  if (auto* label = links_(tekslauk, "tekslauk")) label->text(count);
  if (auto* label = links_(tekslaukdimeja, "tekslaukdimeja")) label->text(count);
  if (laukcount == 1) {
    links_.show(penghalang, "penghalang");
    links_.show(jonaaman, "jonaaman");
    links_.show(trigermati, "trigermati");
    links_.show(laukyanglain, "laukyanglain");
  }
  if (laukcount < dishes) return;
  if (auto* label = links_(teksitu, "teksitu")) label->color = warnakomplit;
  engine::log::info("semua lauk berhasil didapatkan!");
  nyarilauk = false;
  links_.show(trigernaro, "trigernaro");
  if (engine::SceneObject* chaser = links_(dadozadi, "dadozadi")) {
    if (auto* agent = chaser->getComponent<engine::nav::NavAgent>())
      agent->speed = fastChase;
    else
      links_.report("dadozadi", "object \"" + chaser->path() + "\" has no NavAgent to speed up");
  }
  engine::log::info("trok trok semakin cepat!");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<laukmanager>("laukmanager")
      .base<engine::Behaviour>()
      // After the default order: see the header.
      .executionOrder(100)
      .field("nyarilauk", &laukmanager::nyarilauk)
      .field("laukkomplit", &laukmanager::laukkomplit)
      .field("penghalang", &laukmanager::penghalang).required()
      .field("laukcountUI", &laukmanager::laukcountUI).required()
      .field("jonaaman", &laukmanager::jonaaman).required()
      .field("laukcount", &laukmanager::laukcount)
      .field("teksitu", &laukmanager::teksitu).required()
      .field("tekslauk", &laukmanager::tekslauk).required()
      .field("tekslaukdimeja", &laukmanager::tekslaukdimeja).required()
      .field("warnakomplit", &laukmanager::warnakomplit)
      .field("trigernaro", &laukmanager::trigernaro).required()
      .field("trigermati", &laukmanager::trigermati).required()
      .field("laukyanglain", &laukmanager::laukyanglain).required()
      .field("dadozadi", &laukmanager::dadozadi).required();
  return true;
}();
}  // namespace

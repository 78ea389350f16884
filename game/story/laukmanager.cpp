/*
 * Polls the dish count every frame and turns it into label text and scene changes. The count is
 * only read here; `nyarilauk` gates the whole method, and the method clears it itself at the
 * target, so the closing steps run once per hunt.
 */
#include "game/story/laukmanager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"

void laukmanager::onFrame() {
  if (!nyarilauk) return;
  links_.show(laukcountUI, "laukcountUI");
  // A count of 3 reads "3 / 6". The 6 is plain text, so it has to change together with `dishes`.
  const std::string count = std::to_string(laukcount) + " / 6";
  if (auto* label = links_(tekslauk, "tekslauk")) label->text(count);
  if (auto* label = links_(tekslaukdimeja, "tekslaukdimeja")) label->text(count);
  // Repeats each frame while the count stays at 1, and relies on the count standing at 1 in some
  // frame.
  if (laukcount == 1) {
    links_.show(penghalang, "penghalang");
    links_.show(jonaaman, "jonaaman");
    links_.show(trigermati, "trigermati");
    links_.show(laukyanglain, "laukyanglain");
  }
  // A count of 5 stops here and 6 goes on. The labels were written above, so they already show the
  // final count when the hunt closes.
  if (laukcount < dishes) return;
  if (auto* label = links_(teksitu, "teksitu")) label->color = warnakomplit;
  engine::log::info("semua lauk berhasil didapatkan!");
  // From the next frame on the first test returns, which also leaves the label texts as they are.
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
      .requiredField("penghalang", &laukmanager::penghalang)
      .requiredField("laukcountUI", &laukmanager::laukcountUI)
      .requiredField("jonaaman", &laukmanager::jonaaman)
      .field("laukcount", &laukmanager::laukcount)
      .requiredField("teksitu", &laukmanager::teksitu)
      .requiredField("tekslauk", &laukmanager::tekslauk)
      .requiredField("tekslaukdimeja", &laukmanager::tekslaukdimeja)
      .field("warnakomplit", &laukmanager::warnakomplit)
      .requiredField("trigernaro", &laukmanager::trigernaro)
      .requiredField("trigermati", &laukmanager::trigermati)
      .requiredField("laukyanglain", &laukmanager::laukyanglain)
      .requiredField("dadozadi", &laukmanager::dadozadi);
  return true;
}();
}  // namespace

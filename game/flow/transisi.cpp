#include "game/flow/transisi.h"

#include "engine/core/engine.h"
#include "input/InputInject.h"

namespace {

// "F" held down, whatever its hold interaction has done; not held before the
// input exists.
bool fHeld() {
  ::InputCtrl* input = InputInject::InputCtrl();
  return input && input->Player().F().IsPressed();
}

}  // namespace

void transisi::onFirstFrame() {
  if (!canv) return;
  if (fadeout) canv->alpha(1);
  if (manualfaadeout) canv->alpha(1);
  catchPointer(*canv);
}

void transisi::onFrame() {
  if (!canv) return;
  engine::ui::CanvasGroup& panel = *canv;
  const double t = engine().time().delta;
  if (manualfaadeout) {
    eyeOpening(panel, t);
    catchPointer(panel);
    return;
  }
  // The group keeps its alpha within [0, 1], so a step past a bound lands on it
  // exactly. The step is one float both ways, so that the two fades of one
  // frame cancel exactly: from clear, darkening and clearing again is exactly
  // 0, and the clearing flag ends as it should.
  const float step = static_cast<float>(t / 5);
  if (fadein) {
    panel.alpha(panel.alpha() + step);
    if (panel.alpha() == 1) fadein = false;
  }
  if (fadeout) {
    panel.alpha(panel.alpha() - step);
    if (panel.alpha() == 0) fadeout = false;
  }
  catchPointer(panel);
}

// A panel that is not fully clear catches the pointer where its image is a ray-cast target, so
// nothing behind a dark or darkening screen can be clicked: a start pressed twice, or continue
// pressed during the start's wait. Fully clear, it lets the pointer through.
void transisi::catchPointer(engine::ui::CanvasGroup& panel) {
  const bool blocks = panel.alpha() > 0;
  if (panel.blocksRaycasts != blocks) panel.blocksRaycasts = blocks;
}

void transisi::eyeOpening(engine::ui::CanvasGroup& panel, double t) {
  if (!fHeld()) {
    showBar(false);
    panel.alpha(panel.alpha() + static_cast<float>(t / 5));
    return;
  }
  showBar(true);
  panel.alpha(panel.alpha() - static_cast<float>(t / 13));
  if (img) img->fillAmount(panel.alpha());
  if (panel.alpha() == 0) {
    showBar(false);
    manualfaadeout = false;
  }
}

void transisi::showBar(bool shown) {
  if (bukamatabar && bukamatabar->activeSelf() != shown) bukamatabar->setActive(shown);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<transisi>("transisi")
      .base<engine::Behaviour>()
      .field("canv", &transisi::canv)
      .field("fadein", &transisi::fadein)
      .field("fadeout", &transisi::fadeout)
      .field("manualfaadeout", &transisi::manualfaadeout)
      .field("bukamatabar", &transisi::bukamatabar)
      .field("img", &transisi::img);
  return true;
}();
}  // namespace

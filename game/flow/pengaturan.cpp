/*
 * Runs the settings panel and the pause screen. onFirstFrame loads three options; onFrame then
 * carries each one to its scene object, its label and the settings, so changing the member is
 * enough to update them all. Outside the menu, onFrame also handles pausing: `dipause` holds the
 * condition, the overlay's state is remembered on the way in, and lnjutt puts it back.
 */
#include "game/flow/pengaturan.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/visual/camera.h"
#include "game/flow/transisi.h"
#include "input/CanvasCtrl.h"
#include "input/Cursor.h"
#include "input/InputInject.h"

namespace {

bool pausePerformed() {
  ::InputCtrl* input = InputInject::InputCtrl();
  return input && input->Player().Pause().WasPerformedThisFrame();
}

void label(engine::ui::RichLabel* text, bool on) {
  if (text) text->text(on ? "ON" : "OFF");
}

}  // namespace

void pengaturan::onFirstFrame() {
  engine::Settings& settings = engine().settings();
  // All three options default to on: a missing key reads as 1. A stored value other than 1 counts
  // as off, and onFrame writes it back as 0.
  postp = settings.getInt("pp", 1) == 1;
  headbobb = settings.getInt("headbob", 1) == 1;
  burik = settings.getInt("burik", 1) == 1;
}

void pengaturan::onFrame() {
  engine::Settings& settings = engine().settings();
  if (!inidimenu) {
    // Applied again on every paused frame, so a cursor lock or time scale changed elsewhere does
    // not last. The key is read further down, so the frame that sets `dipause` still runs at the
    // old time scale and the next one stops it.
    if (dipause) {
      Cursor::lockState = CursorLockMode::None;
      backdrop(true);
      engine().timeScale(0);
    }
    // `gabisapause` holds back the key for resuming as well as for pausing; a direct call to
    // lnjutt ignores it.
    if (!gabisapause && pausePerformed()) {
      if (dipause) {
        // A second "Pause" (Escape pressed again) resumes, with the overlay remembered at the
        // first: remembering it again would keep the controls hidden for good.
        lnjutt();
      } else {
        dipause = true;
        show(tomboltombol.get(), true);
        if (CanvasCtrl* overlay = InputInject::Ctrl()) {
          // Saved before it is cleared: in the other order, None would be what lnjutt restores.
          state = overlay->CurState();
          overlay->CurState(Op::None);
        }
      }
    }
  }

  if (postprocecing && postprocecing->enabled() != postp) postprocecing->enabled(postp);
  label(tekspp.get(), postp);
  settings.setInt("pp", postp ? 1 : 0);

  if (headbobanim && headbobanim->enabled() != headbobb) headbobanim->enabled(headbobb);
  label(teksheadbob.get(), headbobb);
  settings.setInt("headbob", headbobb ? 1 : 0);

  // Without a render texture there is no low-resolution picture to show: the camera keeps
  // drawing to the screen and the image stays hidden, whatever the option says.
  const bool lowResolution = burik && rendertext;
  // Set anew every frame, so a camera that becomes the main one later gets the right target too.
  if (engine::Camera* camera = engine::Camera::main(engine())) {
    if (lowResolution)
      camera->renderTarget = rendertext->name;
    else
      camera->renderTarget.reset();
  }
  show(rawimg.get(), lowResolution);
  label(teksburik.get(), burik);
  settings.setInt("burik", burik ? 1 : 0);
}

// Undoes the pause. `dipause` has to be cleared along with the rest, or the next onFrame would
// free the cursor and stop time again.
void pengaturan::lnjutt() {
  dipause = false;
  Cursor::lockState = CursorLockMode::Locked;
  backdrop(false);
  show(tomboltombol.get(), false);
  engine().timeScale(1);
  if (CanvasCtrl* overlay = InputInject::Ctrl()) overlay->CurState(state);
}

// Changes only the two flags: with `p` true, the next onFrame outside the menu applies the pause
// again. From here on the pause key is accepted.
void pengaturan::kluarseting(bool p) {
  dipause = p;
  gabisapause = false;
}

void pengaturan::kemenu(std::string s) {
  dipause = false;
  // The time scale is set on the engine rather than on this component, so the pause's 0 is put
  // back to 1 before the load.
  engine().timeScale(1);
  if (auto* fade = engine().find<transisi>(); fade && fade->canv) fade->canv->alpha(1);
  show(tomboltombol.get(), false);
  engine().loadScene(s);
}

void pengaturan::backdrop(bool shown) {
  if (auto* image = object().getComponent<engine::ui::Image>(); image && image->enabled() != shown)
    image->enabled(shown);
}

// Accepts a null target and acts only on a difference, so onFrame can call it every frame without
// activating the same object again and again.
void pengaturan::show(engine::SceneObject* target, bool shown) {
  if (target && target->activeSelf() != shown) target->setActive(shown);
}

struct pengaturanRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<pengaturan>("pengaturan")
        .base<engine::Behaviour>()
        .field("postprocecing", &pengaturan::postprocecing)
        .field("tekspp", &pengaturan::tekspp)
        .field("postp", &pengaturan::postp)
        .field("headbobanim", &pengaturan::headbobanim)
        .field("teksheadbob", &pengaturan::teksheadbob)
        .field("headbobb", &pengaturan::headbobb)
        .field("rendertext", &pengaturan::rendertext)
        .field("rawimg", &pengaturan::rawimg)
        .field("teksburik", &pengaturan::teksburik)
        .field("burik", &pengaturan::burik)
        .field("inidimenu", &pengaturan::inidimenu)
        .field("dipause", &pengaturan::dipause, Access::Private)
        .field("gabisapause", &pengaturan::gabisapause, Access::Private)
        .field("tomboltombol", &pengaturan::tomboltombol)
        .field("state", &pengaturan::state, Access::Private)
        .method("setingpp", &pengaturan::setingpp)
        .method("settheadbobb", &pengaturan::settheadbobb)
        .method("setburik", &pengaturan::setburik)
        .method("lnjutt", &pengaturan::lnjutt)
        .method("seting", &pengaturan::seting)
        .method("kluarseting", &pengaturan::kluarseting)
        .method("kemenu", &pengaturan::kemenu);
  }
};

namespace {
const bool registered = [] {
  pengaturanRegistration::run();
  return true;
}();
}  // namespace

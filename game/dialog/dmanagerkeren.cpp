/*
 * Runs a dialog as nested sequences: mulaidialg locks the player and raises the panel flag, then
 * DisplayLocalizedDialogs awaits, for each line, its text, the typing and the continue press. When
 * the lines are used up it undoes the setup and raises the end event. The player and the panel are
 * reached by looking up their components in the engine, and `dialoglgimulai` keeps two runs from
 * overlapping.
 */
#include "game/dialog/dmanagerkeren.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/text/typewriter.h"
#include "game/dialog/dUIManager.h"
#include "game/player/liat.h"
#include "game/player/playermove.h"
#include "input/InputInject.h"

void dmanagerkeren::onCreate() { current = this; }

void dmanagerkeren::mulaidialg() {
  if (dialoglgimulai) {
    engine::log::info("selesain dulu dialognya!");
    return;
  }
  // A sequence cannot run on an inactive object; locking the player first would
  // leave the lock and the panel on for good.
  if (!object().activeInHierarchy()) {
    engine::log::error(describe() + ": a dialog cannot start while its object is inactive");
    return;
  }
  // Lock and panel must come before the start: an empty list finishes inside startSequence, and
  // locking after it would undo the unlock and leave the player stuck.
  if (!inibukanplayer) lockPlayer(true);
  showPanel(true);
  startSequence(DisplayLocalizedDialogs());
}

void dmanagerkeren::ngapain() { raiseDialogselesai(); }

engine::Sequence dmanagerkeren::DisplayLocalizedDialogs() {
  if (bisaliat && liatscript) liatscript->playerliat = true;
  // Set in the first step, which runs inside mulaidialg, so a second call in the same frame is
  // already refused.
  dialoglgimulai = true;
  // By index: the handle's producer reads the line in place, and the list may
  // be written through the member model between frames.
  for (std::size_t i = 0; i < localizedDialogs.size(); ++i) {
    auto handle = localizedDialogs[i].GetLocalizedStringAsync();
    co_await handle;
    // A missing text is typed as an empty line, which still waits for the continue press.
    co_await TypeDialog(handle.Result().value_or(std::string()));
    co_await WaitForContinue();
  }
  if (dialogText) dialogText->text("");
  if (skipui) skipui->setActive(false);
  showPanel(false);
  dialoglgimulai = false;
  // Turning back is requested through a second flag; `playerliat` is not cleared here.
  if (bisaliat && liatscript) liatscript->playergaliat = true;
  // `inibukanplayer` is read again here, so it must keep its value during a run: set midway, it
  // would skip this unlock.
  if (!inibukanplayer) lockPlayer(false);
  raiseDialogselesai();
}

// Taken by value, so the text lives in the coroutine's own frame through all the waits.
engine::Sequence dmanagerkeren::TypeDialog(std::string dialog) {
  if (dialogText) dialogText->text("");
  // A markup tag is no character the player sees: it costs no wait and no sound, and appears
  // whole with the character after it. The label grows in place, one character a step.
  engine::text::Typewriter typist(dialog, !dialogText || dialogText->richText);
  while (typist.advance()) {
    if (skipui) skipui->setActive(false);
    if (dialogText) typist.show(dialogText->editText());
    // With the default 0.03 s at 60 frames a second, each wait takes two frames, so 30 characters
    // need about 1 s, not 0.9.
    co_await engine::wait(typingSpeed);
    if (audsc) audsc->PlayOneShot(sfxClip);
  }
  // Puts the line in the label exactly as written, including tags after the last character; a line
  // without visible characters skips the loop and is shown only here.
  typist.finish();
  if (dialogText) typist.show(dialogText->editText());
  if (skipui) skipui->setActive(true);
}

engine::Sequence dmanagerkeren::WaitForContinue() {
  co_await engine::until([this] { return InputInject::IsContinueKeyDown(continueKey); });
}

void dmanagerkeren::lockPlayer(bool locked) {
  // A missing player only logs a warning, so the dialog still runs.
  if (playermove* body = engine().find<playermove>())
    body->gabisagerak = locked;
  else
    engine::log::warning(describe() + ": no playermove in the scene to " +
                         (locked ? "lock" : "unlock"));
}

void dmanagerkeren::showPanel(bool shown) {
  // Only the flag changes here; the panel itself follows in dUIManager's onFrame.
  if (dUIManager* panel = engine().find<dUIManager>())
    panel->UIaktif = shown;
  else
    engine::log::warning(describe() + ": no dUIManager in the scene to " +
                         (shown ? "show" : "hide") + " the dialog panel");
}

// ---- the end event ----------------------------------------------------------------------------

int dmanagerkeren::subscribeDialogselesai(std::function<void()> callback,
                                          const engine::Object* owner) {
  return dialogselesai.add(std::move(callback), owner);
}

bool dmanagerkeren::unsubscribeDialogselesai(int token) { return dialogselesai.remove(token); }

bool dmanagerkeren::unsubscribeDialogselesai(const engine::Object* owner) {
  return dialogselesai.remove(owner);
}

std::size_t dmanagerkeren::dialogselesaiCount() const { return dialogselesai.size(); }

void dmanagerkeren::raiseDialogselesai() {
  dialogselesai.raise([this] { return describe() + ".dialogselesai"; });
}

struct dmanagerkerenRegistration {
  static void run() {
    engine::reflect::Class<dmanagerkeren>("dmanagerkeren")
        .base<engine::Behaviour>()
        .field("current", &dmanagerkeren::current)
        .field("dialogText", &dmanagerkeren::dialogText)
        .field("typingSpeed", &dmanagerkeren::typingSpeed)
        .field("continueKey", &dmanagerkeren::continueKey)
        .field("audsc", &dmanagerkeren::audsc)
        .field("sfxClip", &dmanagerkeren::sfxClip)
        .field("skipui", &dmanagerkeren::skipui)
        .field("dialoglgimulai", &dmanagerkeren::dialoglgimulai)
        .field("inibukanplayer", &dmanagerkeren::inibukanplayer)
        .field("bisaliat", &dmanagerkeren::bisaliat)
        .field("liatscript", &dmanagerkeren::liatscript)
        .field("localizedDialogs", &dmanagerkeren::localizedDialogs)
        .event("dialogselesai")
        .method("mulaidialg", &dmanagerkeren::mulaidialg)
        .method("ngapain", &dmanagerkeren::ngapain);
  }
};

namespace {
const bool registered = [] {
  dmanagerkerenRegistration::run();
  return true;
}();
}  // namespace

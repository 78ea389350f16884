#include "game/dialog/dmanagerkeren.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/dialog/dUIManager.h"
#include "game/player/liat.h"
#include "game/player/playermove.h"
#include "input/InputInject.h"

namespace {

// Bytes of the UTF-8 code point at `at`; a byte that starts no well-formed
// sequence counts alone, so a damaged text still types out without ever
// splitting a good character.
std::size_t codePointLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t n = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 1;
  if (at + n > text.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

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
  if (!inibukanplayer) lockPlayer(true);
  showPanel(true);
  startSequence(DisplayLocalizedDialogs());
}

void dmanagerkeren::ngapain() { raiseDialogselesai(); }

engine::Sequence dmanagerkeren::DisplayLocalizedDialogs() {
  if (bisaliat && liatscript) liatscript->playerliat = true;
  dialoglgimulai = true;
  // By index: the handle's producer reads the line in place, and the list may
  // be written through the member model between frames.
  for (std::size_t i = 0; i < localizedDialogs.size(); ++i) {
    auto handle = localizedDialogs[i].GetLocalizedStringAsync();
    co_await handle;
    co_await TypeDialog(handle.Result().value_or(std::string()));
    co_await WaitForContinue();
  }
  if (dialogText) dialogText->text("");
  if (skipui) skipui->setActive(false);
  showPanel(false);
  dialoglgimulai = false;
  if (bisaliat && liatscript) liatscript->playergaliat = true;
  if (!inibukanplayer) lockPlayer(false);
  raiseDialogselesai();
}

engine::Sequence dmanagerkeren::TypeDialog(std::string dialog) {
  if (dialogText) dialogText->text("");
  for (std::size_t at = 0; at < dialog.size();) {
    const std::size_t n = codePointLength(dialog, at);
    if (skipui) skipui->setActive(false);
    if (dialogText) {
      std::string typed = dialogText->text();
      typed.append(dialog, at, n);
      dialogText->text(std::move(typed));
    }
    at += n;
    co_await engine::wait(typingSpeed);
    if (audsc) audsc->PlayOneShot(sfxClip);
  }
  if (skipui) skipui->setActive(true);
}

engine::Sequence dmanagerkeren::WaitForContinue() {
  co_await engine::until([this] { return InputInject::IsContinueKeyDown(continueKey); });
}

void dmanagerkeren::lockPlayer(bool locked) {
  if (playermove* body = engine().find<playermove>())
    body->gabisagerak = locked;
  else
    engine::log::warning(describe() + ": no playermove in the scene to " +
                         (locked ? "lock" : "unlock"));
}

void dmanagerkeren::showPanel(bool shown) {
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

// One dialog: a fixed list of lines typed into a label one character at a time, each line
// waiting for the continue press (the primary pointer going down) before the next.
//
// mulaidialg() starts it. While it runs the scene's playermove is locked (unless
// `inibukanplayer`), the scene's dUIManager shows the panel, and with `bisaliat` the camera turns
// towards `liatscript`'s target. At the end of every run the subscribers of dialogselesai are
// called, in the order they subscribed, after the manager is idle again (so one may restart it).
//
// Timing of one line of n characters: one frame for its handle, then n waits of `typingSpeed`
// seconds of scaled time (each rounded up to whole frames), a typing sound after each wait, then
// the wait for the continue press, asked first in the frame the line is complete. A press while
// a line is typed is not remembered. Characters are whole UTF-8 code points. On a label that
// reads markup a tag is no character: it costs no wait and no sound and appears whole with the
// character after it, and the runs still open are closed at every step, so the typed part is
// always valid markup (engine/text/typewriter.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscribers.h"
#include "engine/input/keyboard.h"
#include "engine/ui/rich_label.h"
#include "translator/localized_string.h"

class liat;

class dmanagerkeren : public engine::Behaviour {
 public:
  engine::Handle<dmanagerkeren> current;  // the manager itself, set on creation
  engine::Handle<engine::ui::RichLabel> dialogText;
  float typingSpeed = 0.03f;  // seconds after each typed character
  engine::input::Key continueKey = engine::input::Key::E;
  engine::Handle<engine::audio::AudioSource> audsc;
  engine::audio::ClipPtr sfxClip;              // played once per typed character
  engine::Handle<engine::SceneObject> skipui;  // the continue indicator
  bool dialoglgimulai = false;                 // running; a second start is refused
  bool inibukanplayer = false;                 // leave the player's movement alone
  bool bisaliat = false;                       // turn the camera through `liatscript`
  engine::Handle<liat> liatscript;
  std::vector<AdTranslator::LocalizedString> localizedDialogs;

  // Starts the dialog; its first step (and, for an empty list, all of it) runs inside this call.
  // While it runs, logs "selesain dulu dialognya!" and changes nothing.
  void mulaidialg();
  // Calls the subscribers of dialogselesai now, without starting or ending anything.
  void ngapain();

  // ---- the end event dialogselesai ---------------------------------------------------------
  // The engine's subscriber list (engine/core/subscribers.h): subscribers run in the order they
  // subscribed, the same callback added twice is called twice, and one that throws is logged
  // while the rest still run. With an `owner`, the subscription lapses once the owner is
  // destroyed, so a callback never reaches a dead component. Subscriptions otherwise stay for
  // every later run. Returns a token (0 for an empty callback, which is not added).
  int subscribeDialogselesai(std::function<void()> callback, const engine::Object* owner = nullptr);
  // Removes the subscription with this token; false if there is none.
  bool unsubscribeDialogselesai(int token);
  // Removes the most recent subscription of `owner`; false if it has none.
  bool unsubscribeDialogselesai(const engine::Object* owner);
  // Live subscriptions.
  std::size_t dialogselesaiCount() const;

 protected:
  void onCreate() override;

 private:
  friend struct dmanagerkerenRegistration;

  engine::Sequence DisplayLocalizedDialogs();
  engine::Sequence TypeDialog(std::string dialog);
  engine::Sequence WaitForContinue();

  void lockPlayer(bool locked);
  void showPanel(bool shown);
  void raiseDialogselesai();

  engine::Subscribers<> dialogselesai;
};

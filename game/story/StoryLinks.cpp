/*
 * Carries out a story component's steps on linked objects and logs the links that fail. The
 * helpers resolve their reference through operator(), which reports a hole and returns null, so
 * they simply do nothing then. Errors and warnings share one list of keys that limits repeats.
 */
#include "game/story/StoryLinks.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/dialog/trigerteks.h"

void StoryLinks::show(const engine::Handle<engine::SceneObject>& object, std::string_view field,
                      bool shown) {
  if (engine::SceneObject* o = (*this)(object, field)) o->setActive(shown);
}

void StoryLinks::prompt(const engine::Handle<trigerteks>& label, std::string_view field,
                        const std::string& text) {
  trigerteks* shown = (*this)(label, field);
  if (!shown) return;
  // Both conditions matter: a label hidden by clearing `teksmuncul` may still hold the same text
  // and has to be set again to reappear.
  if (shown->teksmuncul && shown->teks && shown->teks->text() == text) return;
  shown->setkata(text);
}

void StoryLinks::afterDialog(dmanagerkeren& dialog, std::function<void()> callback) {
  // `current` is the manager itself once it has been created; before that (its object never
  // active yet) the manager is reached directly.
  dmanagerkeren& manager = dialog.current ? *dialog.current : dialog;
  manager.subscribeDialogselesai(std::move(callback), &owner_);
}

void StoryLinks::report(std::string_view field, std::string_view message) {
  // The key is the field name alone, so a second, different message about the same field is
  // dropped too. The ":" before a message without a field, and the "/" before a type name in
  // notInScene, keep the three kinds of key apart.
  if (!firstTime(field.empty() ? ":" + std::string(message) : std::string(field))) return;
  std::string where =
      "object \"" + owner_.object().path() + "\", component \"" + owner_.type().name() + "\"";
  if (!field.empty()) where += ", field \"" + std::string(field) + "\"";
  engine::log::error(where + ": " + std::string(message));
}

void StoryLinks::notInScene(const std::string& typeName) {
  if (!firstTime("/" + typeName)) return;
  engine::log::warning("object \"" + owner_.object().path() + "\", component \"" +
                       owner_.type().name() + "\": no " + typeName +
                       " in the scene; the step that needs it is skipped");
}

// Records the key as a side effect, so asking twice about the same key gives true, then false.
bool StoryLinks::firstTime(std::string key) {
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
  reported_.push_back(std::move(key));
  return true;
}

/*
 * Answers the story components' questions about the player's keys. Each read fetches the input
 * wrapper anew and tests it before use, so nothing is cached and a caller needs no null check of
 * its own.
 */
#include "game/story/StoryInput.h"

#include "input/InputInject.h"

bool StoryInput::fHeld() {
  ::InputCtrl* input = InputInject::InputCtrl();
  return input && input->Player().F().IsPressed();
}

bool StoryInput::fPerformed() {
  ::InputCtrl* input = InputInject::InputCtrl();
  return input && input->Player().F().WasPerformedThisFrame();
}

bool StoryInput::spacePerformed() {
  ::InputCtrl* input = InputInject::InputCtrl();
  return input && input->Player().Space().WasPerformedThisFrame();
}

bool StoryInput::rPerformed() {
  ::InputCtrl* input = InputInject::InputCtrl();
  return input && input->Player().R().WasPerformedThisFrame();
}

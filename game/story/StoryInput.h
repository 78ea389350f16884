// The story's reads of the player's input actions, once per frame by polling. Before the input
// wrapper exists every read is false.
#pragma once

struct StoryInput {
  // "F" held down this frame, whatever its hold interaction has done.
  static bool fHeld();
  // "F" performed in this frame: held for the hold duration.
  static bool fPerformed();
  // "Space" and "R" performed in this frame: pressed.
  static bool spacePerformed();
  static bool rPerformed();
};

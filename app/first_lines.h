// The first lines of a run, for a player who starts the game for the first time: where the
// settings are kept, and, when there is no display to open a window on, how to see the game.
#pragma once

#include <string>

namespace lamplight {

// Logs where the settings store's file is (and whether it is new).
void tellSettings(const std::string& settingsPath);
// Logs how to see a game that runs without a display.
void tellHowToSee();

}  // namespace lamplight

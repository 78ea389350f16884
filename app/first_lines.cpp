/*
 * Writes two informational log lines at the start of a run: where the settings file lives and how
 * to get a picture.
 */
#include "app/first_lines.h"

#include <filesystem>

#include "engine/core/log.h"

namespace lamplight {

void tellSettings(const std::string& settingsPath) {
  std::error_code ec;
  // With an error code the check does not throw; a path that cannot be examined gives false and
  // gets the new-file note.
  const bool exists = std::filesystem::exists(settingsPath, ec);
  engine::log::info(
      "settings are kept in \"" + settingsPath + "\"" +
      (exists ? std::string() : " (a new file, made when the game first stores one)") +
      "; --settings FILE keeps them elsewhere");
}

void tellHowToSee() {
  engine::log::info(
      "to see the game, run it where there is a display and it opens a window (without a screen: "
      "Xvfb :99 & DISPLAY=:99), or play an input script whose screenshot lines write pictures: "
      "lamplight --script FILE (docs/input-script.md)");
}

}  // namespace lamplight

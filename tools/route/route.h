// A route: the way a player takes through the game, as a level designer writes it down (the run's
// settings, then one step a line). docs/playthroughs.md is the designer's guide to the file; the
// recorder plays it and writes the input script that does the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelmap/level_map.h"
#include "tools/route/expectations.h"

namespace lamplight::route {

using levelmap::Place;
using levelmap::Problems;

// How the game runs: the options a replay gives the executable.
struct RunSettings {
  std::string scene = "menu";
  int fps = 60;
  std::uint32_t seed = 0;
  int width = 1920;
  int height = 1080;
  // Resource folders as written, relative to the route's folder; later ones are laid over
  // earlier ones. None: the game's own assets.
  std::vector<std::string> resources;
  // The language of the launch's texts ("" : the settings store's choice), as --language.
  std::string language;
  // A settings file the run starts from (as written, relative to the route's folder; the run
  // works on a copy). "": a new, empty store.
  std::string settings;
  // The player's hands are on the gamepad: walks tilt the left stick (the dash is the left
  // shoulder), turns tilt the right stick, clicks pull the right trigger, holds and input steps
  // name the pad's buttons; keys, the mouse and touches are not used.
  bool gamepad = false;
};

struct Step {
  enum class Kind {
    Walk,        // walk to / run to TARGET
    Look,        // look at TARGET
    Click,       // click [TARGET] (the primary button, or the right one)
    Tap,         // tap TARGET: a finger on a user-interface element
    Input,       // one input-script command as it stands: key, mouse move/at, touch, stick, pad
    Hold,        // hold KEY SECONDS
    Wait,        // wait SECONDS
    WaitLog,     // wait until log "TEXT"
    WaitObject,  // wait until TARGET active|inactive
    WaitScene,   // wait until scene NAME
    Screenshot,  // screenshot FILE
    ExpectLog,   // expect log "TEXT"
  };

  Kind kind = Kind::Wait;
  Place at;             // the step's first word
  Place targetAt;       // its object, name or text
  std::string line;     // the step as written, for messages
  std::string target;   // an object path or name; a scene name; a log text; a file
  std::string command;  // Input: the input-script command; Hold: the key
  bool run = false;     // Walk: with the dash key held
  bool stick = false;   // Walk: with the gamepad's stick instead of the W key
  bool right = false;   // Click: the right button
  bool active = true;   // WaitObject: waits for active (else inactive)
  double seconds = 0;   // Wait, Hold
  double within = 0;    // Walk: metres from the target (0: the default)
  double limit = 0;     // seconds before the step fails (0: its default)
};

struct Route {
  std::string file;  // as given
  RunSettings settings;
  std::vector<Step> steps;
};

// Reads a route's text; every problem goes to `problems` with its line and column, and the
// result is nullopt when there was one.
std::optional<Route> readRoute(std::string_view text, const std::string& file, Problems& problems);

// Steps that give up after so many seconds unless the route says otherwise.
inline constexpr double defaultWalkLimit = 60;
inline constexpr double defaultLookLimit = 5;
inline constexpr double defaultWaitLimit = 60;
inline constexpr double defaultWithin = 1;

}  // namespace lamplight::route

// The recorder: plays a route against the real game, headless and in this process, exactly as
// the executable runs an input script (the same services, driver, fixed step, seed, settings
// and first scene), and steers the player only with the input a player could give: keys, mouse
// movements and clicks, touches, the gamepad's stick. Every input it gives is an input-script
// line, run through the script's own runner in the frame it is written for; so the lines it
// returns, given to `lamplight --headless --script`, play the same run again.
//
// The recorder only reads the game between frames (positions, the look's sensitivity, what the
// interaction ray found, the navigation mesh's paths); it casts no physics ray and draws no
// random number, so watching changes nothing of the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/route/route.h"

namespace lamplight::route {

struct RecordOptions {
  std::string resources;     // the resource folder to play in
  std::string settings;      // the settings store's file the run writes ("" : one never written)
  bool screenshots = false;  // take the route's screenshots while recording (else only replays do)
  // Told of every step as it ends: "LINE: STEP: done at T s (frame N)".
  std::function<void(const std::string&)> progress;
};

struct Recording {
  std::vector<std::string> lines;     // the input script's command lines, "at T COMMAND"
  std::vector<std::string> expected;  // log lines a replay must show, in this order
  std::string endScene;               // the running scene when the script's last line runs
  long long frames = 0;
  // What stopped the route, "FILE:LINE:COLUMN: STEP: reason (where the player was)"; empty when
  // it played to its end.
  std::string failure;
  std::vector<engine::log::Entry> log;  // the run's log lines
};

// Plays `route` (its settings say scene, fps, seed and screen size).
Recording record(const Route& route, const RecordOptions& options);

}  // namespace lamplight::route

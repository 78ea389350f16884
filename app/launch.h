// What the command line asks of a run, and the run itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lamplight {

struct LaunchOptions {
  bool headless = false;
  std::string scene = "menu";
  int fps = 60;
  long long frames = 0;  // 0: no limit
  double seconds = 0;    // 0: no limit
  std::string script;    // "" : none
  std::string log;       // "" : console only
  std::optional<std::uint32_t> seed;
  std::string settings;   // "" : the user's data folder
  std::string resources;  // "" : the repository's assets/
  int width = 1920;
  int height = 1080;
  bool validate = false;
  bool translationReport = false;  // print the translation coverage report and exit
  std::string language;            // "" : the settings store's choice
  bool mouseTouches = false;  // mouse drags arrive as touches (windowed runs)
  bool fullscreen = false;    // the window covers the desktop
  std::string nativeHost;     // "" : none; "-" : standard input; else a named pipe or a file
};

// Parses "WxH" (positive whole numbers); false when it is not that.
bool parseSize(const std::string& text, int& width, int& height);

// Runs the game (or the validation) and returns the exit status.
int launch(const LaunchOptions& options);

}  // namespace lamplight

// The game executable: the command line (docs/command-line.md), then the run.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/launch.h"
#include "app/translation_options.h"
#include "engine/platform/headless_driver.h"

// Options are bound straight to the fields of o, so one that is not given keeps its LaunchOptions
// default. Size and seed go through locals because they need converting after the parse.
int main(int argc, char** argv) {
  lamplight::LaunchOptions o;
  CLI::App app{
      "Lamplight: a first-person horror game. With a display it opens a window; headless it runs "
      "a fixed frame step with input from an input script."};
  app.set_help_flag("-h,--help", "Show this help and exit");
  std::string size;
  // -1 means not given: the range check below admits 0 to 4294967295 only, so the command line
  // cannot produce it.
  long long seed = -1;
  app.add_flag("--headless", o.headless, "No window and no sound device; fixed frame step");
  app.add_option("--scene", o.scene, "First scene (default \"menu\")");
  app.add_option("--fps", o.fps, "Frame rate of the fixed step (default 60)")
      ->check(CLI::Range(1, 1000));
  // Zero is refused here although it means no limit in LaunchOptions; a run without limits is had
  // by leaving the option out.
  app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  app.add_option("--seconds", o.seconds, "Stop after S seconds of unscaled time")
      ->check(CLI::PositiveNumber);
  app.add_option("--script", o.script, "Input script to play");
  app.add_option("--log", o.log, "Write every log line to FILE as well");
  app.add_option("--seed", seed, "Seed of the game's random numbers (0 when headless unless given)")
      ->check(CLI::Range(0LL, 4294967295LL));
  app.add_option("--settings", o.settings,
                 "The settings store's file (default: the user's data folder)");
  app.add_option("--resources", o.resources,
                 "The resource folder (default: the repository's assets/)");
  // A CLI11 check returns an empty string for success and the error text otherwise. The numbers
  // parsed here are thrown away.
  app.add_option("--size", size, "Screen size in pixels, WxH (default 1920x1080)")
      ->check([](const std::string& text) {
        int w = 0, h = 0;
        return lamplight::parseSize(text, w, h) ? std::string()
                                                : "expected WxH, such as 1280x720, not " + text;
      });
  app.add_flag("--fullscreen", o.fullscreen, "Open the window fullscreen (F11 switches)");
  app.add_flag("--mouse-touches", o.mouseTouches,
               "In a window, mouse drags act as touches (to play the on-screen controls)");
  app.add_option("--native-host", o.nativeHost,
                 "Take native-host lines from FILE (a named pipe or a file; - for standard input)");
  app.add_flag("--validate", o.validate,
               "Check every scene and template, print every problem, then exit");
  // The accepted codes come from the translator's own list, which keeps the precondition of
  // chooseLaunchLanguage.
  app.add_option("--language", o.language,
                 "Language of this launch's texts (default: the one chosen in the settings, else en)")
      ->check(CLI::IsMember(lamplight::languageCodes()));
  app.add_flag("--translation-report", o.translationReport,
               "List every text of every scene and template and whether each translation table "
               "has it, then exit (non-zero when a table misses one)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports a help request as an exception with exit code 0, and app.exit prints the text.
    // Real errors return exitBadInput instead of the library's own codes.
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    std::cerr << "lamplight: " << e.what() << "\nRun lamplight --help for the options.\n";
    return engine::platform::exitBadInput;
  }
  if (seed >= 0) o.seed = static_cast<std::uint32_t>(seed);
  // The result can be ignored because the option's check has already accepted this text.
  if (!size.empty()) lamplight::parseSize(size, o.width, o.height);
  return lamplight::launch(o);
}

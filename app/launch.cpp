/*
 * Turns parsed options into one run and its exit status. launch wraps run with the log file; run
 * settles the resource folder, serves the two check-only modes, loads the script and opens the
 * native host, and only then builds the engine. Whether a window really opened decides the driver:
 * a null window means the headless one, whatever the reason. Bad input is therefore reported
 * before an engine exists.
 */
#include "app/launch.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/data/scene_files.h"
#include "engine/data/validate.h"
#include "engine/input/devices.h"
#include "engine/platform/headless_driver.h"
#include "engine/platform/input_script.h"
#include "engine/platform/window.h"
#include "engine/platform/window_driver.h"
#include "engine/platform/window_screenshots.h"
#include "app/first_lines.h"
#include "app/host_lines.h"
#include "app/services.h"
#include "app/translation_options.h"

namespace lamplight {
namespace {

namespace fs = std::filesystem;
using engine::platform::exitBadInput;
using engine::platform::exitCannotLoad;
using engine::platform::exitOk;

// The resource folder when none is given: the repository's assets/ as the build saw it, else
// one beside or above the executable (a copied or installed build).
std::optional<std::string> defaultResources() {
  std::error_code ec;
  if (fs::is_directory(LAMPLIGHT_ASSETS_DIR, ec)) return std::string(LAMPLIGHT_ASSETS_DIR);
  // On Linux this link names the running executable, so the search does not depend on the working
  // directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const fs::path dir = exe.parent_path();
  // For /opt/game/bin/lamplight these are /opt/game/bin/assets, /opt/game/share/lamplight/assets
  // and /assets; the first that is a folder wins.
  for (const fs::path& candidate :
       {dir / "assets", dir / "../share/lamplight/assets", dir / "../../../assets"})
    if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
  return std::nullopt;
}

// Looks at the environment only and connects to nothing, so opening a window can still fail after
// true. A variable that is set but empty does not count.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

int validate(const std::string& resources) {
  const std::vector<std::string> problems = engine::data::validateAll(engine::Resources(resources));
  for (const std::string& p : problems) engine::log::error(p);
  if (problems.empty()) {
    engine::log::info("validation: every scene, template and input definition in \"" + resources +
                      "\" loads");
    return exitOk;
  }
  engine::log::info("validation: " + std::to_string(problems.size()) + " problem(s) in \"" +
                    resources + "\"");
  return exitCannotLoad;
}

int run(const LaunchOptions& options) {
  std::string resources = options.resources;
  // The two failures differ in status: no default folder found is exitCannotLoad, while a wrong
  // --resources is exitBadInput.
  if (resources.empty()) {
    auto found = defaultResources();
    if (!found) {
      engine::log::error(
          "cannot find the resource folder (looked for " LAMPLIGHT_ASSETS_DIR
          " and an assets/ folder near the executable); give one with --resources DIR");
      return exitCannotLoad;
    }
    resources = *found;
  } else if (std::error_code ec; !fs::is_directory(resources, ec)) {
    engine::log::error("--resources: \"" + resources + "\" is not a folder");
    return exitBadInput;
  }

  // Both modes return before a script, host or window is opened, so those options have no effect
  // with them. If both are asked for, validation wins.
  if (options.validate) return validate(resources);
  if (options.translationReport) return translationReport(resources);
  chooseLaunchLanguage(options.language);

  std::optional<engine::platform::InputScript> script;
  if (!options.script.empty()) {
    std::vector<std::string> errors;
    script = engine::platform::InputScript::load(options.script, errors);
    for (const std::string& e : errors) engine::log::error(e);
    // One bad line is enough to stop the run, but each error has been logged by then.
    if (!errors.empty()) return exitBadInput;
  }

  std::unique_ptr<HostLines> host;
  if (!options.nativeHost.empty()) {
    std::string error;
    host = HostLines::open(options.nativeHost, error);
    if (!host) {
      engine::log::error("--native-host: " + error);
      return exitBadInput;
    }
  }

  // A window where there is a display and no script to play (a script wants the fixed step).
  std::unique_ptr<engine::platform::Window> window;
  // The order picks the message: with neither a display nor --headless, a script run reports the
  // missing display. In the first two cases window stays null, and a failed open only warns, so
  // all of them end at the headless driver.
  if (!options.headless && !hasDisplay()) {
    engine::log::info("no display: the game runs headless");
  } else if (!options.headless && script) {
    engine::log::info("an input script plays at the fixed step: the game runs headless");
  } else if (!options.headless) {
    engine::platform::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.mouseTouches = options.mouseTouches;
    windowOptions.fullscreen = options.fullscreen;
    std::string error;
    window = engine::platform::Window::open(windowOptions, error);
    if (!window) engine::log::warning("no window (" + error + "): the game runs headless");
  }

  // This also holds when --headless was asked for on a machine without a display; a script run is
  // spared the hint.
  if (!hasDisplay() && !script) tellHowToSee();

  engine::EngineOptions engineOptions;
  engineOptions.resources = resources;
  engineOptions.settingsPath =
      options.settings.empty() ? engine::Settings::defaultPath() : options.settings;
  tellSettings(engineOptions.settingsPath);
  // Runs are repeatable unless a seed says otherwise: headless is the only driver so far.
  engineOptions.seed = options.seed.value_or(0);

  engine::data::SceneFiles scenes;  // outlives the engine that reads from it
  engine::Engine engine(engineOptions);
  engine.setSceneSource(&scenes);
  // The last argument follows the window that opened, not options.headless, so a run whose window
  // failed is silent too.
  attachServices(engine, {static_cast<float>(options.width), static_cast<float>(options.height)},
                 /*headless=*/!window);
  if (window) {
    engine::platform::WindowRunOptions windowed;
    windowed.maxFps = options.fps;
    windowed.frames = options.frames;
    windowed.seconds = options.seconds;
    engine::platform::WindowDriver driver(engine, *engine.service<engine::input::Devices>(), *window, windowed);
    // HostLines::attach dereferences the engine's input devices, so it has to come after
    // attachServices.
    if (host) host->attach(engine);
    return driver.run(options.scene);
  }
  // The fps option is the rate of the fixed step here, whereas in a window it is a ceiling.
  engine::platform::RunLimits limits;
  limits.fps = options.fps;
  limits.frames = options.frames;
  limits.seconds = options.seconds;
  engine::platform::HeadlessDriver driver(engine, limits);
  if (host) host->attach(engine);
  engine::platform::WindowScreenshots screenshots(engine);  // drawn offscreen, on demand
  // Only this branch plays scripts, because a loaded script keeps the window from being opened.
  if (script) {
    // The script is moved out here and must not be read afterwards. The runner is asked for only
    // once play has taken the script.
    driver.play(std::move(*script));
    // The callback borrows screenshots, a local that lives until driver.run has returned.
    driver.runner()->screenshot(
        [&screenshots](const std::string& path, std::string& error) { return screenshots.take(path, error); });
  }
  return driver.run(options.scene);
}

}  // namespace

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails because the
// second number does not reach the end. On false the outputs may already be changed: "1280x" still
// sets width.
bool parseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto whole = [](std::string_view s, int& out) {
    // from_chars takes no leading space or plus sign and reports overflow through ec; the end test
    // refuses trailing characters, and out > 0 refuses "0" and "-5".
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out > 0;
  };
  const std::string_view all(text);
  return whole(all.substr(0, x), width) && whole(all.substr(x + 1), height);
}

int launch(const LaunchOptions& options) {
  if (!options.log.empty()) {
    std::string error;
    if (!engine::log::openFile(options.log, &error)) {
      engine::log::error("--log: " + error);
      return exitBadInput;
    }
  }
  // run has many return paths, so the file is closed here, once. The engine is a local of run and
  // is gone by now, which means lines logged during its teardown still reach the file.
  const int status = run(options);
  engine::log::closeFile();
  return status;
}

}  // namespace lamplight

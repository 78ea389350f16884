/*
 * Takes pictures of a headless run by drawing the engine into a hidden window and writing a PNG.
 * Each take() goes through ready(), which makes the window and renderer on demand, keeps them
 * between pictures and replaces them when the screen size changes.
 */
#include "engine/platform/window_screenshots.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace engine::platform {

WindowScreenshots::WindowScreenshots(Engine& engine) : engine_(engine) {}

WindowScreenshots::~WindowScreenshots() {
  renderer_.reset();  // its GL objects go while the context still exists
  window_.reset();
}

bool WindowScreenshots::ready(std::string& error) {
  const int w = engine_.screen().width, h = engine_.screen().height;
  if (window_ && (window_->width() != w || window_->height() != h)) {
    // The renderer goes first, as in the destructor, because its GL objects need the window's
    // context.
    renderer_.reset();
    window_.reset();
  }
  if (renderer_) return true;
  // A failed set-up is remembered: later calls give the same reason without trying again.
  if (!failure_.empty()) {
    error = failure_;
    return false;
  }
  WindowOptions o;
  o.offscreen = true;
  o.width = w;
  o.height = h;
  o.vsync = false;
  window_ = Window::open(o, failure_);
  if (window_) {
    try {
      renderer_ = std::make_unique<render::Renderer>(&Window::glFunction, window_->flavour());
    } catch (const std::exception& e) {
      failure_ = e.what();
      window_.reset();
    }
  }
  if (renderer_) return true;
  failure_ = "no drawing: " + failure_;
  error = failure_;
  return false;
}

bool WindowScreenshots::take(const std::string& path, std::string& error) {
  if (!ready(error)) return false;
  const int w = window_->width(), h = window_->height();
  renderer_->draw(engine_, w, h);
  // As a dump does, a picture makes the folders it goes into.
  const std::filesystem::path target(path);
  std::error_code ec;
  // The error code keeps a folder failure from throwing; the result is whatever writePng reports.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  return renderer_->writePng(path, w, h, error);
}

}  // namespace engine::platform

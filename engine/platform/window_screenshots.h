// Screenshots of a headless run: the same renderer as a window, drawing through SDL's offscreen
// video driver, so that a picture is exactly what a window of the screen's size would show.
//
// Nothing is made until the first picture is asked for, so runs without screenshots pay
// nothing. A picture shows the state the previous frame left (a window shows that frame too).
#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
namespace render {
class Renderer;
}
}  // namespace engine

namespace engine::platform {

class Window;

class WindowScreenshots {
 public:
  explicit WindowScreenshots(Engine& engine);
  ~WindowScreenshots();
  WindowScreenshots(const WindowScreenshots&) = delete;
  WindowScreenshots& operator=(const WindowScreenshots&) = delete;

  // Draws the engine at its screen size and writes a PNG to `path`; false with the reason.
  bool take(const std::string& path, std::string& error);

  // The renderer in use (nullptr until the first picture or when none could be made).
  render::Renderer* renderer() const { return renderer_.get(); }

 private:
  bool ready(std::string& error);

  Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::string failure_;  // why drawing cannot be had; asked once
};

}  // namespace engine::platform

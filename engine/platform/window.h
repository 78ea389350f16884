// The window (SDL2) and its GL context: OpenGL 3.3 core on desktops, OpenGL ES 3.0 on phones
// (or when asked), and SDL's offscreen driver for headless drawing, where the window is a
// picture that is never shown but has a real default framebuffer.
//
// SDL's video subsystem lives as long as the window; one window at a time.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_api.h"

struct SDL_Window;

namespace engine::platform {

enum class GlRequest { Auto, Core, Es };

struct WindowOptions {
  std::string title = "Lamplight";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;     // desktop-sized, borderless
  bool offscreen = false;      // SDL's offscreen driver: no display needed
  bool vsync = true;           // wait for the display's refresh when the platform allows
  bool mouseTouches = false;   // mouse drags arrive as touches (play the on-screen controls)
  GlRequest gl = GlRequest::Auto;  // Auto: core 3.3, else ES 3.0
};

class Window {
 public:
  // Opens the window and makes its context current; nullptr with the reason in `error`.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The size in drawable pixels (what GL draws), and in window units (what mouse events use).
  int width() const;
  int height() const;
  int windowWidth() const;
  int windowHeight() const;

  render::GlFlavour flavour() const { return flavour_; }
  // SDL_GL_GetProcAddress, for the renderer's function table.
  static void* glFunction(const char* name);

  // Shows what was drawn (waits for the refresh when vsync is on).
  void present();
  // Makes this window's context the current one (after another window's was).
  void makeCurrent();
  bool vsync() const { return vsync_; }
  bool offscreen() const { return options_.offscreen; }
  const WindowOptions& options() const { return options_; }

  bool fullscreen() const;
  void fullscreen(bool on);

  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  render::GlFlavour flavour_ = render::GlFlavour::Core33;
  bool vsync_ = false;
};

}  // namespace engine::platform

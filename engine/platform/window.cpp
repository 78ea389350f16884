#include "engine/platform/window.h"

#include "engine/sdl/sdl.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace engine::platform {

using sdl::SDL;

namespace {

// Under the address sanitizer, the leak report runs after the GL driver has been unloaded, so
// its allocations show as leaks of an unknown module that no suppression can name. Keeping the
// driver's libraries loaded for the whole run lets tests/lsan.supp name them.
void keepGlDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  static const bool done = [] {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgallium_dri.so", "swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  if (std::string why; !sdl::load(&why)) {
    error = why;
    return nullptr;
  }
  // Offscreen means offscreen even where the environment names another driver.
  if (options.offscreen) SDL.SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Fingers are fingers: no mouse events made up from them (the on-screen controls read touches).
  SDL.SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL.SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, options.mouseTouches ? "1" : "0");
  keepGlDriversLoaded();
  if (SDL.InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL.GetError();
    return nullptr;
  }
  // Controllers are optional: a machine without the subsystem still gets a window.
  SDL.InitSubSystem(SDL_INIT_GAMECONTROLLER);

  std::unique_ptr<Window> w(new Window());
  w->options_ = options;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;

  std::string failures;
  for (GlRequest attempt : {GlRequest::Core, GlRequest::Es}) {
    if (options.gl != GlRequest::Auto && options.gl != attempt) continue;
    const bool es = attempt == GlRequest::Es;
    SDL.GL_ResetAttributes();
    SDL.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL.GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL.GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL.GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w->window_ = SDL.CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (w->window_) w->context_ = SDL.GL_CreateContext(w->window_);
    if (w->context_) {
      w->flavour_ = es ? render::GlFlavour::Es30 : render::GlFlavour::Core33;
      break;
    }
    failures += std::string(failures.empty() ? "" : "; ") + (es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL.GetError();
    if (w->window_) SDL.DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    error = "cannot make a GL context (" + failures + ")";
    w.reset();
    return nullptr;
  }
  SDL.GL_MakeCurrent(w->window_, w->context_);
  // Vsync where the platform gives it; some (Xvfb) refuse, and then frames are paced by time.
  w->vsync_ = options.vsync && !options.offscreen && SDL.GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL.GL_SetSwapInterval(0);
  return w;
}

Window::~Window() {
  if (context_) SDL.GL_DeleteContext(context_);
  if (window_) SDL.DestroyWindow(window_);
  SDL.QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL.QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL.GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL.GL_GetDrawableSize(window_, &w, &h);
  return h;
}
int Window::windowWidth() const {
  int w = 0, h = 0;
  SDL.GetWindowSize(window_, &w, &h);
  return w;
}
int Window::windowHeight() const {
  int w = 0, h = 0;
  SDL.GetWindowSize(window_, &w, &h);
  return h;
}

void* Window::glFunction(const char* name) { return SDL.GL_GetProcAddress(name); }

void Window::present() { SDL.GL_SwapWindow(window_); }

void Window::makeCurrent() { SDL.GL_MakeCurrent(window_, context_); }

bool Window::fullscreen() const { return (SDL.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::fullscreen(bool on) { SDL.SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

}  // namespace engine::platform

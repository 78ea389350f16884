// The screenshot tests' harness: one offscreen GL window for the whole test program, a renderer
// per test, and the showcase scene loaded into a fresh engine at 1280 × 720.
//
// Without a GL context the tests skip with the reason. Set LAMPLIGHT_SCREENSHOTS to a folder to
// keep every picture a test looks at (NAME.png) for a person to look at too.
#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace rendertest {

inline constexpr int width = 1280;
inline constexpr int height = 720;

// A picture as rows of RGB, top row first; (x, y) with y counted from the top.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
  float luma(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
  }
  // Mean brightness of a box [x0, x1) × [y0, y1).
  float mean(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += luma(x, y);
    return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
  }
  bool same(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (std::memcmp(at(x, y), at(x0, y0), 3) != 0) return false;
    return true;
  }
};

class Gl {
 public:
  // The test program's window, or nullptr with the reason.
  static engine::platform::Window* window(std::string& why) {
    static std::string failure;
    static std::unique_ptr<engine::platform::Window> w = [] {
      engine::platform::WindowOptions o;
      o.offscreen = true;
      o.width = width;
      o.height = height;
      o.vsync = false;
      return engine::platform::Window::open(o, failure);
    }();
    why = failure;
    return w.get();
  }
};

class Showcase : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    std::string why;
    if (!Gl::window(why)) GTEST_SKIP() << "no GL context: " << why;
    Gl::window(why)->makeCurrent();
    try {
      renderer = std::make_unique<engine::render::Renderer>(&engine::platform::Window::glFunction,
                                                            Gl::window(why)->flavour());
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no usable GL: " << e.what();
    }
    engine::EngineOptions o;
    o.resources = std::string(LAMPLIGHT_FIXTURES) + "/render";
    game = std::make_unique<engine::Engine>(o);
    game->setSceneSource(&scenes);
    game->screen().width = width;
    game->screen().height = height;
    game->start("showcase");
    game->step(1.0 / 60);
    ASSERT_NE(game->activeScene(), nullptr) << game->lastLoadError();
  }
  void TearDown() override {
    game.reset();
    renderer.reset();
  }

  engine::SceneObject& object(const std::string& path) {
    engine::SceneObject* o = game->findObject(path);
    if (!o && game->activeScene()) o = game->activeScene()->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }

  // Draws the engine as it stands and reads the picture back.
  Picture shoot(const std::string& name) {
    Picture p;
    p.w = width;
    p.h = height;
    renderer->draw(*game, width, height);
    renderer->readPixels(width, height, p.rgb);
    if (const char* dir = std::getenv("LAMPLIGHT_SCREENSHOTS"); dir && *dir)
      stbi_write_png((std::string(dir) + "/" + name + ".png").c_str(), width, height, 3, p.rgb.data(), width * 3);
    return p;
  }

  engine::data::SceneFiles scenes;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<engine::Engine> game;
};

}  // namespace rendertest

#include "gl_fixture.h"

namespace rendertest {
namespace {

// The phone's GL: the same renderer on an OpenGL ES 3.0 context draws the same room.
TEST_F(Showcase, AnEsContextDrawsTheSamePicture) {
  object("Canvas/Prompt").setActive(false);
  game->settings().setInt("pp", 0);  // grain differs from frame to frame; compare without it
  Picture core = shoot("core");
  engine::platform::WindowOptions o;
  o.offscreen = true;
  o.width = width;
  o.height = height;
  o.vsync = false;
  o.gl = engine::platform::GlRequest::Es;
  std::string why;
  auto es = engine::platform::Window::open(o, why);
  if (!es) GTEST_SKIP() << "no OpenGL ES context: " << why;
  ASSERT_EQ(es->flavour(), engine::render::GlFlavour::Es30);
  Picture picture;
  {
    engine::render::Renderer esRenderer(&engine::platform::Window::glFunction, es->flavour());
    picture.w = width;
    picture.h = height;
    esRenderer.draw(*game, width, height);
    esRenderer.readPixels(width, height, picture.rgb);
  }
  es.reset();
  int off = 0;
  for (std::size_t i = 0; i < core.rgb.size(); ++i) off += std::abs(core.rgb[i] - picture.rgb[i]) > 8 ? 1 : 0;
  EXPECT_LT(off, static_cast<int>(core.rgb.size() / 200)) << "channels that differ by more than 8";
  EXPECT_GT(picture.mean(0, 0, width, height), 8);
}

}  // namespace
}  // namespace rendertest

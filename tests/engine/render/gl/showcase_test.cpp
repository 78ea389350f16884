#include <cstring>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rectangle.h"
#include "engine/ui/rich_label.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/render_texture.h"
#include "gl_fixture.h"

namespace rendertest {
namespace {

TEST_F(Showcase, DrawsTheWholeShowcase) {
  Picture p = shoot("showcase");
  EXPECT_GT(renderer->stats().meshes, 15);
  EXPECT_GT(renderer->stats().uiTriangles, 100);
  // A night room: dark overall, but not black.
  float overall = p.mean(0, 0, width, height);
  EXPECT_GT(overall, 8);
  EXPECT_LT(overall, 110);
}

TEST_F(Showcase, FlashlightCentreIsBrighterThanTheCorners) {
  object("Canvas").setActive(false);
  object("Lamp").setActive(false);
  const auto corners = [](const Picture& p) {
    const int s = 120;
    return (p.mean(0, 0, s, s) + p.mean(width - s, 0, width, s) + p.mean(0, height - s, s, height) +
            p.mean(width - s, height - s, width, height)) / 4;
  };
  const auto centre = [](const Picture& p) { return p.mean(width / 2 - 80, height / 2 - 80, width / 2 + 80, height / 2 + 80); };
  Picture on = shoot("flashlight_on");
  EXPECT_GT(centre(on), 2.5f * corners(on) + 10) << "centre " << centre(on) << ", corners " << corners(on);
  // The beam makes the difference: without it the centre is as dim as the rest.
  object("Flashlight").getComponent<engine::Light>()->enabled(false);
  Picture off = shoot("flashlight_off");
  EXPECT_LT(centre(off), centre(on) * 0.4f);
}

TEST_F(Showcase, LampLightsItsSideOfTheRoom) {
  object("Canvas").setActive(false);
  object("Flashlight").setActive(false);
  Picture lit = shoot("lamp_on");
  const float left = lit.mean(0, 100, width / 3, height - 100);
  const float right = lit.mean(2 * width / 3, 100, width, height - 100);
  EXPECT_GT(left, 2 * right + 5) << "left " << left << ", right " << right;
  object("Lamp").setActive(false);
  Picture dark = shoot("lamp_off");
  EXPECT_LT(dark.mean(0, 100, width / 3, height - 100), left * 0.5f);
}

TEST_F(Showcase, LowResolutionLookMakesBlocksOfEqualPixels) {
  auto& camera = component<engine::Camera>("Main Camera");
  object("Canvas/Dialog").setActive(false);
  const auto blockShare = [](const Picture& p) {
    int uniform = 0, total = 0;
    // 320 × 180 shown at 1280 × 720: every 4 × 4 block is one texel. The middle band holds no
    // interface.
    for (int by = 40; by < 140; ++by)
      for (int bx = 20; bx < 300; ++bx, ++total)
        uniform += p.same(bx * 4, by * 4, bx * 4 + 4, by * 4 + 4) ? 1 : 0;
    return static_cast<double>(uniform) / total;
  };
  Picture sharp = shoot("lowres_off");
  camera.renderTarget = "burik";
  object("Canvas/LowRes").setActive(true);
  Picture blocky = shoot("lowres_on");
  // Interface elements drawn over the picture (crosshair, prompt, buttons) break a few blocks.
  EXPECT_GT(blockShare(blocky), 0.95);
  EXPECT_LT(blockShare(sharp), 0.5);
  // The same view of the room, only coarser: the lamp's side stays the bright side.
  const float sharpLeft = sharp.mean(0, 160, 426, 560), blockyLeft = blocky.mean(0, 160, 426, 560);
  EXPECT_NEAR(blockyLeft, sharpLeft, sharpLeft * 0.25f);
  EXPECT_GT(blockyLeft, blocky.mean(854, 160, 1280, 560));
}

TEST_F(Showcase, HalfFilledBarCoversHalfTheBar) {
  auto& fill = component<engine::ui::Image>("Canvas/Stamina/Fill");
  const engine::ui::Rect bar = component<engine::ui::Rectangle>("Canvas/Stamina").screenRect();
  const int y = height - static_cast<int>(bar.center().y);
  const int x0 = static_cast<int>(bar.min.x), w = static_cast<int>(bar.size.x);
  ASSERT_EQ(w, 300);
  struct Case {
    float amount;
    int origin;
  };
  for (Case c : {Case{0.5f, 0}, Case{0.5f, 1}, Case{0.25f, 0}}) {
    fill.fillAmount(c.amount);
    fill.fillOrigin = c.origin;
    Picture p = shoot("bar");
    int filled = 0, firstFilled = -1;
    for (int x = x0; x < x0 + w; ++x)
      if (p.at(x, y)[0] > 120) {
        ++filled;
        if (firstFilled < 0) firstFilled = x;
      }
    SCOPED_TRACE(testing::Message() << "amount " << c.amount << " origin " << c.origin);
    EXPECT_NEAR(filled, c.amount * w, 1.5);
    EXPECT_NEAR(firstFilled, c.origin == 0 ? x0 : x0 + w - c.amount * w, 1.5);
  }
}

TEST_F(Showcase, TextIsDrawnInsideItsLabelAndNowhereElse) {
  auto& label = component<engine::ui::RichLabel>("Canvas/Dialog/Text");
  const engine::ui::Rect r = component<engine::ui::Rectangle>("Canvas/Dialog/Text").screenRect();
  object("Canvas/Prompt").setActive(false);
  Picture with = shoot("text_with");
  const std::string text = label.text();
  label.text("");
  Picture without = shoot("text_without");
  int inside = 0, outside = 0;
  bool red = false, gold = false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (std::memcmp(with.at(x, y), without.at(x, y), 3) == 0) continue;
      // Grain moves between frames; it is the same in both pictures only when the frame is.
      const float bx = static_cast<float>(x) + 0.5f, by = static_cast<float>(height - y) - 0.5f;
      (r.contains({bx, by}) ? inside : outside)++;
      const std::uint8_t* px = with.at(x, y);
      if (px[0] > 200 && px[1] < 60 && px[2] < 60) red = true;
      if (px[0] > 200 && px[1] > 150 && px[2] < 130) gold = true;
    }
  EXPECT_GT(inside, 2000);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(red) << "the <color=red> run";
  EXPECT_TRUE(gold) << "the <color=#FFC860> run";
  // Markup is never drawn: the stripped text of the label is what shows, so a label holding
  // only tags draws nothing.
  label.text("<color=red></color><size=40></size>");
  Picture tagsOnly = shoot("text_tags_only");
  EXPECT_EQ(tagsOnly.rgb, without.rgb);
  label.text(text);
}

TEST_F(Showcase, FadePanelAtFullOpacityMakesTheScreenBlack) {
  auto& group = component<engine::ui::CanvasGroup>("Canvas/Fade");
  group.alpha(1);
  Picture p = shoot("fade_dark");
  bool black = true;
  for (std::uint8_t v : p.rgb) black = black && v == 0;
  EXPECT_TRUE(black);
  group.alpha(0.5f);
  Picture half = shoot("fade_half");
  EXPECT_GT(half.mean(0, 0, width, height), 1);
}

TEST_F(Showcase, PostProcessingFollowsTheSetting) {
  object("Canvas").setActive(false);
  Picture graded = shoot("pp_on");
  game->settings().setInt("pp", 0);
  Picture plain = shoot("pp_off");
  // The vignette darkens the corners; without it they keep their light.
  EXPECT_LT(graded.mean(0, 0, 100, 100), plain.mean(0, 0, 100, 100));
  // Grain: a flat dark wall is noisy only with the grade on.
  auto spread = [](const Picture& p) {
    float lo = 255, hi = 0;
    for (int x = 600; x < 680; ++x) {
      lo = std::min(lo, p.luma(x, 60));
      hi = std::max(hi, p.luma(x, 60));
    }
    return hi - lo;
  };
  EXPECT_GT(spread(graded), spread(plain));
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(Showcase, FrameTimeReadoutDrawsInItsCornerOnly) {
  object("Canvas").setActive(false);
  game->settings().setInt("pp", 0);  // no grain: pictures of the same frame are equal anyway
  Picture without = shoot("readout_off");
  renderer->overlay("16.7 ms  60 fps");
  Picture with = shoot("readout_on");
  int changed = 0, elsewhere = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (std::memcmp(with.at(x, y), without.at(x, y), 3) != 0) (y < 40 && x < 300 ? changed : elsewhere)++;
  EXPECT_GT(changed, 500);
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(Showcase, MissingMeshesAndTexturesAreReportedOnceAndTheRestIsDrawn) {
  engine::log::Capture log;
  auto& table = component<engine::MeshRenderer>("Room/Table");
  table.mesh = "teapot";
  component<engine::MeshRenderer>("Room/Bed").material.texture = "nowhere";
  shoot("missing");
  const int drawn = renderer->stats().meshes;
  shoot("missing");
  int meshErrors = 0, textureErrors = 0;
  for (const auto& e : log.entries()) {
    if (e.message.find("mesh \"teapot\"") != std::string::npos) ++meshErrors;
    if (e.message.find("texture \"nowhere\"") != std::string::npos) ++textureErrors;
  }
  EXPECT_EQ(meshErrors, 1);
  EXPECT_EQ(textureErrors, 1);
  EXPECT_EQ(renderer->stats().meshes, drawn);
  table.mesh = "box";
  shoot("missing");
  EXPECT_EQ(renderer->stats().meshes, drawn + 1);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(Showcase, ALaterCameraOnTheSameTargetDrawsOverTheFirst) {
  object("Canvas").setActive(false);
  Picture one = shoot("one_camera");
  // A second camera, later in depth, out in the dark outside the house, seeing one glowing ball:
  // the ball replaces the room where it shows and the room stays everywhere else.
  auto& second = game->activeScene()->createObject("Second Camera");
  auto* camera = second.addComponent<engine::Camera>();
  camera->depth = 1;
  camera->farClip = 20;
  second.transform().localPosition({0, 1.6f, -30});
  second.transform().localEulerAngles({0, 180, 0});
  auto& ball = game->activeScene()->createObject("Ball");
  ball.transform().localPosition({0, 1.6f, -33});
  auto* mesh = ball.addComponent<engine::MeshRenderer>();
  mesh->mesh = "sphere";
  mesh->material.unlit = true;
  mesh->material.color = {1, 0, 0, 1};
  Picture two = shoot("two_cameras");
  EXPECT_EQ(renderer->stats().cameras, 2);
  int inside = 0, outside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (std::memcmp(one.at(x, y), two.at(x, y), 3) != 0) {
        const bool nearCentre = std::abs(x - width / 2) < 200 && std::abs(y - height / 2) < 200;
        (nearCentre ? inside : outside)++;
        if (nearCentre) {
          EXPECT_EQ(two.at(x, y)[0], 255) << x << "," << y;
        }
      }
  EXPECT_GT(inside, 10000);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(Showcase, TheFirstRenderTextureOfANameDecidesItsSize) {
  auto& camera = component<engine::Camera>("Main Camera");
  camera.renderTarget = "burik";
  object("Canvas/LowRes").setActive(true);
  object("Canvas/Dialog").setActive(false);
  // A second, finer texture of the same name later in the scene changes nothing.
  auto* other = object("Night").addComponent<engine::RenderTexture>();
  other->name = "burik";
  other->width = 1280;
  other->height = 720;
  Picture p = shoot("two_textures");
  EXPECT_TRUE(p.same(640, 200, 644, 204));
  EXPECT_TRUE(p.same(400, 120, 404, 124));
  // A target no render texture names: reported once, the camera draws to the screen.
  engine::log::Capture log;
  camera.renderTarget = "nowhere";
  object("Canvas/LowRes").setActive(false);
  shoot("no_target");
  shoot("no_target");
  EXPECT_EQ(log.count("Main Camera (Camera): render target \"nowhere\" is no enabled RenderTexture's name; the camera "
                      "draws to the screen"),
            1);
  EXPECT_EQ(renderer->stats().cameras, 1);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(Showcase, AMaterialNamingARenderTextureShowsWhatItsCameraSees) {
  object("Canvas").setActive(false);
  // A small screen in front of the main camera, and a camera out in the dark that sees one red
  // ball and draws into the screen's texture before the main camera draws the room.
  auto& scene = *game->activeScene();
  auto* texture = object("Night").addComponent<engine::RenderTexture>();
  texture->name = "layar";
  texture->width = 64;
  texture->height = 64;
  auto& eye = scene.createObject("Screen Camera");
  auto* camera = eye.addComponent<engine::Camera>();
  camera->depth = -1;
  camera->farClip = 20;
  camera->renderTarget = "layar";
  eye.transform().localPosition({0, 1.6f, -30});
  eye.transform().localEulerAngles({0, 180, 0});
  auto& ball = scene.createObject("Ball");
  ball.transform().localPosition({0, 1.6f, -31.2f});
  auto* red = ball.addComponent<engine::MeshRenderer>();
  red->mesh = "sphere";
  red->material.unlit = true;
  red->material.color = {1, 0, 0, 1};
  auto& screen = scene.createObject("Screen");
  screen.transform().localPosition({0, 1.6f, -2.2f});
  screen.transform().localEulerAngles({-6, 180, 0});
  screen.transform().localScale({0.5f, 0.5f, 1});
  auto* shown = screen.addComponent<engine::MeshRenderer>();
  shown->mesh = "quad";
  shown->material.unlit = true;
  shown->material.texture = "layar";
  const auto redShare = [](const Picture& p) {
    int red = 0, total = 0;
    for (int y = height / 2 - 40; y < height / 2 + 40; ++y)
      for (int x = width / 2 - 40; x < width / 2 + 40; ++x, ++total)
        if (p.at(x, y)[0] > 100 && p.at(x, y)[0] > 3 * p.at(x, y)[1]) ++red;
    return static_cast<float>(red) / total;
  };
  Picture on = shoot("screen_shows_camera");
  EXPECT_EQ(renderer->stats().cameras, 2);
  EXPECT_GT(redShare(on), 0.6f) << "the ball fills the middle of the screen's picture";
  // A render texture that no camera draws into shows black: the red came from the camera.
  auto* unused = object("Night").addComponent<engine::RenderTexture>();
  unused->name = "kosong";
  shown->material.texture = "kosong";
  Picture off = shoot("screen_without_camera");
  EXPECT_EQ(redShare(off), 0.0f);
  EXPECT_LT(off.mean(width / 2 - 40, height / 2 - 40, width / 2 + 40, height / 2 + 40), 5);
}

}  // namespace
}  // namespace rendertest

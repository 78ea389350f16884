// The renderer: draws the running engine's scene through its cameras, then its user interface,
// into the current GL context's default framebuffer.
//
// One frame: every enabled camera on an active object, in rising depth, draws the mesh
// renderers lit by up to eight lights each (ambient, fog and background from the Environment)
// into its render target, or into the screen; with the settings key "pp" on (1 or absent) and a
// PostProcessVolume present, each camera's picture passes through the volume's grade. A later
// camera on the same target draws over the earlier picture (ungraded, clearing depth only).
// Then the canvases are drawn on the screen, back to front in the UI ray cast's order (camera
// canvases too: they fill their camera's view, which is the screen's).
//
// The renderer needs a current GL context for its whole life (made with it, destroyed before
// it). Drawing allocates nothing once its lists have grown to the scene's size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/gl_api.h"

namespace engine {
class Engine;
class Camera;
class PostProcessVolume;
}  // namespace engine

namespace engine::render {

class GpuCache;
class UiGeometry;
struct GpuTarget;

struct FrameStats {
  int cameras = 0;
  int drawCalls = 0;   // meshes, UI batches and post passes
  int meshes = 0;      // mesh renderers drawn
  int uiTriangles = 0;
};

class Renderer {
 public:
  // Loads the GL functions through `loader` from the current context and builds the shaders.
  // Throws std::runtime_error with the reason when the context cannot serve.
  Renderer(GlLoader loader, GlFlavour flavour);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of `engine` into the default framebuffer of `width` × `height` pixels.
  void draw(Engine& engine, int width, int height);
  // A line of text drawn over everything at the top left (the frame-time readout); "" for none.
  void overlay(const std::string& text) { overlay_ = text; }

  // The default framebuffer's pixels as rows of RGB bytes, top row first (as a picture file
  // has them). Reads what the last draw left.
  void readPixels(int width, int height, std::vector<std::uint8_t>& rgb);
  // Writes them as a PNG file; false with the reason in `error`.
  bool writePng(const std::string& path, int width, int height, std::string& error);

  const FrameStats& stats() const { return stats_; }
  const GlApi& gl() const { return gl_; }

 private:
  struct DrawItem;
  struct LightItem;

  void drawCamera(Engine& engine, Camera& camera, int screenWidth, int screenHeight);
  void drawScene(Engine& engine, Camera& camera, int width, int height);
  void postProcess(Engine& engine, const PostProcessVolume& volume, GLuint source, int width, int height);
  void drawUi(Engine& engine, int width, int height);
  void collectLights(Engine& engine);
  void pickLights(const DrawItem& item);

  GlApi gl_;
  std::unique_ptr<GpuCache> cache_;
  std::unique_ptr<UiGeometry> ui_;
  GLuint sceneProgram_ = 0, uiProgram_ = 0, postProgram_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  std::size_t uiCapacity_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  std::string resourcesRoot_;
  std::string overlay_;
  FrameStats stats_;

  std::vector<DrawItem> items_;
  std::vector<LightItem> lights_;
  std::vector<int> picked_;
  std::vector<GLuint> drawnTargets_;  // this frame's, in drawing order
  std::vector<const std::string*> targetNames_;  // this frame's render textures
  bool clearColor_ = true;
  std::vector<float> pickedScores_;

  struct Uniforms;
  std::unique_ptr<Uniforms> u_;
};

}  // namespace engine::render

// What the renderer keeps on the GPU, by name: meshes, textures, render targets and font
// atlases. Each is made the first time it is asked for; what cannot be made is reported once
// (log error) and then answered as missing without asking again.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/resources.h"
#include "engine/mesh/mesh.h"
#include "engine/render/font.h"
#include "engine/render/gl_api.h"

namespace engine::render {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  glm::vec3 centre{0};  // of its bounds, in model space
  float radius = 0;     // of a sphere around its bounds
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
};

struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  bool nearest = true;
};

struct GpuFont {
  std::unique_ptr<Font> font;
  GLuint atlas = 0;
};

class GpuCache {
 public:
  GpuCache(const GlApi& gl, Resources resources);
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The mesh a scene file names (engine/mesh/mesh.h), or nullptr when it cannot be had (reported
  // once, in the words every component uses for that mesh).
  const GpuMesh* mesh(const std::string& name);
  // A texture file textures/NAME(.png|.jpg|.jpeg|.tga|.bmp) of the resource folder.
  const GpuTexture* texture(const std::string& name);
  // A render target of that name at that size, remade when the size or filtering changes.
  GpuTarget& target(const std::string& name, int width, int height, bool nearest);
  const GpuTarget* findTarget(const std::string& name) const;
  // fonts/NAME.ttf of the resource folder, or DejaVu Sans for "".
  const GpuFont* font(const std::string& name);
  GLuint white() const { return white_; }

  void resources(Resources r) { resources_ = std::move(r); }

 private:
  void destroy(GpuTarget& t);

  const GlApi& gl_;
  Resources resources_;
  GLuint white_ = 0;
  std::unordered_map<std::string, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::string, std::unique_ptr<GpuTexture>> textures_;
  std::unordered_map<std::string, GpuTarget> targets_;
  std::unordered_map<std::string, std::unique_ptr<GpuFont>> fonts_;
};

}  // namespace engine::render

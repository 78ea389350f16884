/*
 * Keeps the GL copies of meshes, textures and fonts, each loaded on the first request for its name
 * and held until the cache is destroyed, along with named render targets that are remade when
 * their size or filter changes. The three loaders work alike: look in the map, read the file,
 * upload, store. A failed load is stored as a null entry, so it is logged once and the file is not
 * tried again. Creating and destroying the cache and filling it all need the GL context current,
 * and they change GL bindings, so callers must bind what they need afterwards.
 */
#include "engine/render/gpu_cache.h"

#include <stb_image.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace engine::render {

// Makes a single opaque white texel: sampling it gives 1 in every channel, so a colour multiplied
// by it stays as it was.
GpuCache::GpuCache(const GlApi& gl, Resources resources) : gl_(gl), resources_(std::move(resources)) {
  const unsigned char px[4] = {255, 255, 255, 255};
  gl_.genTextures(1, &white_);
  gl_.bindTexture(GL_TEXTURE_2D, white_);
  gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
  // Null entries stand for failed loads and own no GL objects, hence the tests here and below.
  for (auto& [name, m] : meshes_)
    if (m) {
      gl_.deleteVertexArrays(1, &m->vao);
      gl_.deleteBuffers(1, &m->vbo);
      gl_.deleteBuffers(1, &m->ibo);
    }
  for (auto& [name, t] : textures_)
    if (t) gl_.deleteTextures(1, &t->id);
  for (auto& [name, t] : targets_) destroy(t);
  for (auto& [name, f] : fonts_)
    if (f) gl_.deleteTextures(1, &f->atlas);
  gl_.deleteTextures(1, &white_);
}

// Returns null for a mesh that failed to load. Otherwise the pointer stays good for the cache's
// life, since entries are not removed or replaced.
const GpuMesh* GpuCache::mesh(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
  std::string error;
  const std::optional<engine::mesh::MeshData> data = engine::mesh::loadMesh(resources_, name, error);
  if (!data) log::error(error);
  std::unique_ptr<GpuMesh> m;
  if (data) {
    m = std::make_unique<GpuMesh>();
    gl_.genVertexArrays(1, &m->vao);
    // Bound before the buffers because the vertex array records the index buffer binding and the
    // attribute layout set below; drawing then needs only this one bind.
    gl_.bindVertexArray(m->vao);
    gl_.genBuffers(1, &m->vbo);
    gl_.bindBuffer(GL_ARRAY_BUFFER, m->vbo);
    gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(mesh::Vertex)), data->vertices.data(),
                   GL_STATIC_DRAW);
    gl_.genBuffers(1, &m->ibo);
    gl_.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
    gl_.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
                   data->indices.data(), GL_STATIC_DRAW);
    // Attributes 0, 1 and 2 are position, normal and uv, interleaved in one buffer; a shader's
    // input locations must match these numbers.
    gl_.enableVertexAttribArray(0);
    gl_.vertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex), reinterpret_cast<void*>(offsetof(mesh::Vertex, position)));
    gl_.enableVertexAttribArray(1);
    gl_.vertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex), reinterpret_cast<void*>(offsetof(mesh::Vertex, normal)));
    gl_.enableVertexAttribArray(2);
    gl_.vertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex), reinterpret_cast<void*>(offsetof(mesh::Vertex, uv)));
    // Unbinds so that a later index buffer bind doesn't alter this mesh's vertex array.
    gl_.bindVertexArray(0);
    m->count = static_cast<GLsizei>(data->indices.size());
    // A sphere around the bounding box: corners (-1, -1, -1) and (1, 1, 1) give centre 0 and
    // radius sqrt(12) / 2, about 1.73. It encloses the box but may not be the tightest fit to the
    // mesh.
    m->centre = (data->boundsMin + data->boundsMax) * 0.5f;
    m->radius = glm::length(data->boundsMax - data->boundsMin) * 0.5f;
  }
  return (meshes_[name] = std::move(m)).get();
}

const GpuTexture* GpuCache::texture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
  std::unique_ptr<GpuTexture> t;
  std::string file;
  for (const char* ext : {"", ".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
    std::string candidate = "textures/" + name + ext;
    // The bare name counts only if it contains a dot: "wood.png" is found as written, while "wood"
    // goes on to try wood.png, then wood.jpg and so on, the first match winning.
    if (resources_.exists(candidate) && (*ext || name.find('.') != std::string::npos)) {
      file = candidate;
      break;
    }
  }
  if (file.empty()) {
    log::error("texture \"" + name + "\": no file textures/" + name + ".png (or .jpg) in the resource folder");
  } else {
    int w = 0, h = 0, n = 0;
    // Texture coordinate (0, 0) is the picture's bottom left, as GL reads rows bottom-up.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds, matching the upload format below.
    unsigned char* pixels = stbi_load(resources_.path(file).c_str(), &w, &h, &n, 4);
    // The flip setting outlasts the call, so it is put back for other users of stb_image.
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) {
      log::error("texture \"" + name + "\": " + resources_.path(file) + ": " + stbi_failure_reason());
    } else {
      t = std::make_unique<GpuTexture>();
      t->width = w;
      t->height = h;
      gl_.genTextures(1, &t->id);
      gl_.bindTexture(GL_TEXTURE_2D, t->id);
      gl_.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
      gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      // Must follow the upload, since the minifying filter set next reads the smaller levels.
      gl_.generateMipmap(GL_TEXTURE_2D);
      gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      stbi_image_free(pixels);
    }
  }
  return (textures_[name] = std::move(t)).get();
}

// Skips names that are 0 and resets the struct, so it is harmless on an empty or already destroyed
// target.
void GpuCache::destroy(GpuTarget& t) {
  if (t.fbo) gl_.deleteFramebuffers(1, &t.fbo);
  if (t.color) gl_.deleteTextures(1, &t.color);
  if (t.depth) gl_.deleteRenderbuffers(1, &t.depth);
  t = {};
}

GpuTarget& GpuCache::target(const std::string& name, int width, int height, bool nearest) {
  // Clamped before the comparison below, so a request for 5000 is stored as 4096 and matches next
  // time instead of rebuilding on each call.
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  // A new name gets an empty entry whose fbo is 0, which fails the reuse test and falls through to
  // creation.
  GpuTarget& t = targets_[name];
  if (t.fbo && t.width == width && t.height == height && t.nearest == nearest) return t;
  destroy(t);
  t.width = width;
  t.height = height;
  t.nearest = nearest;
  gl_.genTextures(1, &t.color);
  gl_.bindTexture(GL_TEXTURE_2D, t.color);
  // Null pixels only reserve storage; the contents are undefined until something is drawn or
  // cleared.
  gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // No smaller levels are made for a target, so neither filter may be a mipmap one.
  const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.genRenderbuffers(1, &t.depth);
  gl_.bindRenderbuffer(GL_RENDERBUFFER, t.depth);
  gl_.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl_.genFramebuffers(1, &t.fbo);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl_.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (gl_.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::error("render texture \"" + name + "\": the GL driver refused a " + std::to_string(width) + "x" +
               std::to_string(height) + " target");
  // Building a target leaves framebuffer 0 bound, while reusing one leaves the binding alone;
  // callers must bind the framebuffer they want either way.
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

// Looks up without creating: an unknown name or an entry with no framebuffer gives null.
const GpuTarget* GpuCache::findTarget(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() || !it->second.fbo ? nullptr : &it->second;
}

// An empty name means the default font, read from its system path. A named font that can't be
// found or baked gives null, not the default.
const GpuFont* GpuCache::font(const std::string& name) {
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
  std::string path = Font::defaultPath();
  if (!name.empty()) {
    path.clear();
    for (const char* ext : {".ttf", ".otf", ""})
      if (resources_.exists("fonts/" + name + ext)) {
        path = resources_.path("fonts/" + name + ext);
        break;
      }
  }
  std::unique_ptr<GpuFont> f;
  std::string error;
  std::optional<Font> baked;
  if (path.empty()) log::error("font \"" + name + "\": no file fonts/" + name + ".ttf in the resource folder");
  else if (!(baked = Font::load(path, error))) log::error("font \"" + name + "\": " + error);
  if (baked) {
    f = std::make_unique<GpuFont>();
    f->font = std::make_unique<Font>(std::move(*baked));
    // White pixels whose alpha is the coverage, so text shares the image shader.
    std::vector<unsigned char> rgba(f->font->coverage().size() * 4, 255);
    // Only every fourth byte changes: coverage 128 at pixel 2 goes to rgba[11], leaving that pixel
    // white at about half opacity.
    for (std::size_t i = 0; i < f->font->coverage().size(); ++i) rgba[i * 4 + 3] = f->font->coverage()[i];
    gl_.genTextures(1, &f->atlas);
    gl_.bindTexture(GL_TEXTURE_2D, f->atlas);
    gl_.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Font::atlasSize, Font::atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl_.generateMipmap(GL_TEXTURE_2D);
    gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return (fonts_[name] = std::move(f)).get();
}

}  // namespace engine::render

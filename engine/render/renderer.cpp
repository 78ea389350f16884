/*
 * Draws a frame of the engine's scene with OpenGL. A frame first makes the named render textures
 * and gathers the lights, then draws the enabled cameras from the lowest depth to the highest, and
 * lays the interface over the screen last. A camera's scene goes straight to its target, or
 * through a scratch target when a post-processing volume applies. The light list is shared by the
 * cameras of a frame, while the item list is refilled for each of them. The constructor loads the
 * GL functions that everything else uses, so a GL context must be current throughout, from
 * construction to destruction. Reading pixels back takes what the last draw left on the screen's
 * framebuffer.
 */
#include "engine/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/shaders.h"
#include "engine/render/ui_geometry.h"
#include "engine/visual/camera.h"
#include "engine/visual/environment.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/post_process_volume.h"
#include "engine/visual/render_texture.h"

namespace engine::render {

// One mesh to draw for the current camera. The pointers belong to the scene and the cache, and the
// list is rebuilt for each camera, so an item must not be kept beyond that.
struct Renderer::DrawItem {
  const MeshRenderer* renderer;
  const GpuMesh* mesh;
  GLuint texture;
  glm::mat4 model;
  glm::vec3 centre;  // world
  float radius;      // world
  float distance;    // from the camera, for see-through items
};

// A light packed into four vec4 values, matching the four uniform arrays that pickLights() fills.
struct Renderer::LightItem {
  glm::vec4 position;   // xyz, type
  glm::vec4 direction;  // xyz, range
  glm::vec4 color;      // linear, times intensity
  glm::vec4 cone;       // cos outer, cos inner
};

// Uniform locations, looked up once by the constructor. GL gives -1 for a name the program does
// not use, and ignores values set there.
struct Renderer::Uniforms {
  GLint model, normalMatrix, viewProjection, color, emission, unlit, textured, texture, ambient, camera, fogColor, fog,
      lightCount, lightPosition, lightDirection, lightColor, lightCone;
  GLint uiScreen, uiTexture;
  GLint postTexture, vignette, grain, saturation, contrast, exposure, tint, seed, size;
  // Keys of problems already logged, so that a fault lasting many frames is logged once.
  std::unordered_set<std::string> reported;
};

namespace {

// Approximates sRGB decoding with a power of 2.2: 0.5 becomes about 0.218. Negative values are cut
// to 0 first, as pow would give NaN for them.
float toLinear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }

// UI textures from the cache: render textures by name first, then texture files.
class CacheTextures : public UiTextures {
 public:
  explicit CacheTextures(GpuCache& cache) : cache_(cache) {}
  unsigned white() override { return cache_.white(); }
  // Returns 0 and leaves `size` alone when neither a target nor a file has the name.
  unsigned texture(const std::string& name, glm::vec2& size) override {
    if (const GpuTarget* t = cache_.findTarget(name)) {
      size = {t->width, t->height};
      return t->color;
    }
    const GpuTexture* t = cache_.texture(name);
    if (!t) return 0;
    size = {t->width, t->height};
    return t->id;
  }
  const Font* font(const std::string& name, unsigned& atlas) override {
    const GpuFont* f = cache_.font(name);
    if (!f) return nullptr;
    atlas = f->atlas;
    return f->font.get();
  }

 private:
  GpuCache& cache_;
};

template <class T>
T* firstEnabled(const Engine& engine) {
  // The visit cannot be stopped early, so later matches are passed over by the check on `found`.
  // The result is null when none is enabled.
  T* found = nullptr;
  engine.findEach(reflect::typeOf<T>(), false, [&](Component* c) {
    if (!found && c->enabled()) found = static_cast<T*>(c);
  });
  return found;
}

}  // namespace

Renderer::Renderer(GlLoader loader, GlFlavour flavour) : u_(std::make_unique<Uniforms>()) {
  std::string error;
  // Has to come first: the programs, the cache and the buffers below are all made through these
  // functions.
  if (!gl_.load(loader, flavour, error)) throw std::runtime_error(error);
  for (auto [kind, program, name] : {std::tuple{ShaderKind::Scene, &sceneProgram_, "scene"},
                                     std::tuple{ShaderKind::Ui, &uiProgram_, "interface"},
                                     std::tuple{ShaderKind::Post, &postProgram_, "post-processing"}}) {
    *program = buildProgram(gl_, kind, error);
    if (!*program) throw std::runtime_error(std::string("the ") + name + " shader does not build: " + error);
  }
  auto loc = [&](GLuint p, const char* n) { return gl_.getUniformLocation(p, n); };
  Uniforms& u = *u_;
  u.model = loc(sceneProgram_, "uModel");
  u.normalMatrix = loc(sceneProgram_, "uNormalMatrix");
  u.viewProjection = loc(sceneProgram_, "uViewProjection");
  u.color = loc(sceneProgram_, "uColor");
  u.emission = loc(sceneProgram_, "uEmission");
  u.unlit = loc(sceneProgram_, "uUnlit");
  u.textured = loc(sceneProgram_, "uTextured");
  u.texture = loc(sceneProgram_, "uTexture");
  u.ambient = loc(sceneProgram_, "uAmbient");
  u.camera = loc(sceneProgram_, "uCamera");
  u.fogColor = loc(sceneProgram_, "uFogColor");
  u.fog = loc(sceneProgram_, "uFog");
  u.lightCount = loc(sceneProgram_, "uLightCount");
  u.lightPosition = loc(sceneProgram_, "uLightPosition");
  u.lightDirection = loc(sceneProgram_, "uLightDirection");
  u.lightColor = loc(sceneProgram_, "uLightColor");
  u.lightCone = loc(sceneProgram_, "uLightCone");
  u.uiScreen = loc(uiProgram_, "uScreen");
  u.uiTexture = loc(uiProgram_, "uTexture");
  u.postTexture = loc(postProgram_, "uTexture");
  u.vignette = loc(postProgram_, "uVignette");
  u.grain = loc(postProgram_, "uGrain");
  u.saturation = loc(postProgram_, "uSaturation");
  u.contrast = loc(postProgram_, "uContrast");
  u.exposure = loc(postProgram_, "uExposure");
  u.tint = loc(postProgram_, "uTint");
  u.seed = loc(postProgram_, "uSeed");
  u.size = loc(postProgram_, "uSize");

  // The cache starts with empty resources; draw() hands over the engine's own when it sees a new
  // root.
  cache_ = std::make_unique<GpuCache>(gl_, Resources());
  ui_ = std::make_unique<UiGeometry>();

  gl_.genVertexArrays(1, &uiVao_);
  gl_.genBuffers(1, &uiVbo_);
  // The vertex array remembers which buffer was bound when each attribute was set, so both are
  // bound before the pointers. The buffer has no storage yet; drawUi() gives it some when needed.
  gl_.bindVertexArray(uiVao_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl_.enableVertexAttribArray(0);
  gl_.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  gl_.enableVertexAttribArray(1);
  gl_.vertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  gl_.enableVertexAttribArray(2);
  gl_.vertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));

  // Two triangles covering the whole of clip space, for postProcess().
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  gl_.genVertexArrays(1, &quadVao_);
  gl_.genBuffers(1, &quadVbo_);
  gl_.bindVertexArray(quadVao_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  gl_.bufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  gl_.enableVertexAttribArray(0);
  gl_.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  gl_.bindVertexArray(0);
}

Renderer::~Renderer() {
  // The cache holds a reference to `gl_`, so it is released here, while the functions and the
  // context are still there.
  cache_.reset();
  gl_.deleteBuffers(1, &uiVbo_);
  gl_.deleteVertexArrays(1, &uiVao_);
  gl_.deleteBuffers(1, &quadVbo_);
  gl_.deleteVertexArrays(1, &quadVao_);
  gl_.deleteProgram(sceneProgram_);
  gl_.deleteProgram(uiProgram_);
  gl_.deleteProgram(postProgram_);
}

void Renderer::draw(Engine& engine, int width, int height) {
  stats_ = {};
  // Compares the root so that the resources are handed to the cache on a change, not on each
  // frame.
  if (engine.resources().root() != resourcesRoot_) {
    resourcesRoot_ = engine.resources().root();
    cache_->resources(engine.resources());
  }
  // Every named render texture exists before anything draws, so a raw image can show one that
  // no camera fills (it shows black).
  targetNames_.clear();
  engine.findEach(reflect::typeOf<RenderTexture>(), false, [this](Component* c) {
    auto* rt = static_cast<RenderTexture*>(c);
    if (!rt->enabled() || rt->name.empty()) return;
    // The first one of a name wins; a second would remake the target every frame.
    for (const std::string* seen : targetNames_)
      if (*seen == rt->name) return;
    targetNames_.push_back(&rt->name);
    // Must be asked before target() is called, since that call creates the entry. A target that
    // already existed is not cleared, so it keeps its last picture until a camera draws to it.
    bool fresh = cache_->findTarget(rt->name) == nullptr;
    GpuTarget& t = cache_->target(rt->name, rt->width, rt->height, rt->nearest);
    if (fresh) {
      gl_.bindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      gl_.clearColor(0, 0, 0, 1);
      gl_.clear(GL_COLOR_BUFFER_BIT);
    }
  });

  // The screen is cleared here even if no camera draws to it. The scissor test and the depth mask
  // both limit what a clear touches, so they are reset beforehand.
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.viewport(0, 0, width, height);
  gl_.disable(GL_SCISSOR_TEST);
  gl_.depthMask(GL_TRUE);
  gl_.clearColor(0, 0, 0, 1);
  gl_.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Keeps its capacity from frame to frame, so it must be emptied before use.
  thread_local std::vector<Camera*> cameras;
  cameras.clear();
  engine.findEach(reflect::typeOf<Camera>(), false, [](Component* c) {
    if (c->enabled()) cameras.push_back(static_cast<Camera*>(c));
  });
  // A higher depth is drawn later and so on top; equal depths keep the order in which they were
  // found. A camera filling a render texture needs a lower depth than the one showing it, or the
  // latter shows the previous picture.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  collectLights(engine);
  drawnTargets_.clear();
  for (Camera* camera : cameras) drawCamera(engine, *camera, width, height);
  drawUi(engine, width, height);
}

void Renderer::drawCamera(Engine& engine, Camera& camera, int screenWidth, int screenHeight) {
  GLuint targetFbo = 0;
  int w = screenWidth, h = screenHeight;
  if (camera.renderTarget && !camera.renderTarget->empty()) {
    const GpuTarget* t = cache_->findTarget(*camera.renderTarget);
    if (t) {
      targetFbo = t->fbo;
      w = t->width;
      h = t->height;
    } else if (u_->reported.insert("target:" + *camera.renderTarget).second) {
      // insert() reports success just once per target name, which keeps this from being logged
      // each frame.
      log::error(camera.describe() + ": render target \"" + *camera.renderTarget +
                 "\" is no enabled RenderTexture's name; the camera draws to the screen");
    }
  }
  ++stats_.cameras;
  // A later camera on the same target draws over the earlier one's picture (clearing depth
  // only), already graded, so it skips the post-processing that would cover it.
  const bool layered = std::find(drawnTargets_.begin(), drawnTargets_.end(), targetFbo) != drawnTargets_.end();
  if (!layered) drawnTargets_.push_back(targetFbo);
  // Read by drawScene(), so it must be set before either call below.
  clearColor_ = !layered;
  PostProcessVolume* volume =
      !layered && engine.settings().getInt("pp", 1) == 1 ? firstEnabled<PostProcessVolume>(engine) : nullptr;
  if (volume) {
    // One scratch target serves all cameras. It is remade when the size changes, so cameras of
    // different sizes that are post-processed in one frame cause it to be remade between them.
    GpuTarget& scratch = cache_->target("\x01scratch", w, h, true);
    gl_.bindFramebuffer(GL_FRAMEBUFFER, scratch.fbo);
    drawScene(engine, camera, w, h);
    gl_.bindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    gl_.viewport(0, 0, w, h);
    postProcess(engine, *volume, scratch.color, w, h);
  } else {
    gl_.bindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    drawScene(engine, camera, w, h);
  }
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::collectLights(Engine& engine) {
  lights_.clear();
  engine.findEach(reflect::typeOf<Light>(), false, [this](Component* c) {
    auto* l = static_cast<Light*>(c);
    if (!l->shining()) return;
    const Transform& t = l->transform();
    LightItem item;
    // The type travels in w as a number; pickLights() reads it back from there.
    item.position = glm::vec4(t.position(), static_cast<float>(l->type));
    item.direction = glm::vec4(glm::normalize(t.forward()), std::max(l->range, 1e-3f));
    item.color = glm::vec4(toLinear(l->color.r) * l->intensity, toLinear(l->color.g) * l->intensity,
                           toLinear(l->color.b) * l->intensity, 0);
    // The cone uses cosines of half the angle. For a spot of 90 degrees and softness 0.5, the
    // outer edge is at 45 degrees (0.707) and the inner at 22.5 (0.924). The limit of 179 keeps
    // the half angle below 90, so the outer cosine stays positive.
    float half = glm::radians(std::clamp(l->spotAngle, 0.1f, 179.0f)) * 0.5f;
    float soft = std::clamp(l->spotSoftness, 0.0f, 1.0f);
    float cosOuter = std::cos(half), cosInner = std::cos(half * (1 - soft));
    if (cosInner - cosOuter < 1e-4f) cosInner = cosOuter + 1e-4f;  // a hard edge, still a valid smoothstep
    item.cone = glm::vec4(cosOuter, cosInner, 0, 0);
    lights_.push_back(item);
  });
}

// Chooses lights for one object and sends them to the shader. The scene program must be in use,
// because uniforms go to the current program.
void Renderer::pickLights(const DrawItem& item) {
  // The lights that reach the object, brightest at its place first.
  picked_.clear();
  pickedScores_.clear();
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    const LightItem& l = lights_[i];
    float score;
    // Types above 1.5 are not limited by distance. Their large fixed score keeps them ahead of
    // ordinary lights when some must be dropped.
    if (l.position.w > 1.5f) {
      score = 1e6f;
    } else {
      float d = glm::length(glm::vec3(l.position) - item.centre);
      // Measured to the surface of the bounding sphere: at distance 12 with radius 1, a light of
      // range 10 is 11 away and is skipped.
      if (d - item.radius > l.direction.w) continue;
      // Zero when the light is inside the sphere. A colour summing to 3 at a remaining distance of
      // 2 scores 3 / (1 + 4) = 0.6.
      float near = std::max(d - item.radius, 0.0f);
      score = (l.color.r + l.color.g + l.color.b) / (1 + near * near);
    }
    picked_.push_back(static_cast<int>(i));
    pickedScores_.push_back(score);
  }
  if (static_cast<int>(picked_.size()) > maxLightsPerObject) {
    // Keep the strongest; the list is short, so a selection by repeated maximum is enough.
    for (int k = 0; k < maxLightsPerObject; ++k) {
      // The search starts at k, so the winners already moved to the front stay there. Indices and
      // scores are swapped together to stay in step.
      auto best = std::max_element(pickedScores_.begin() + k, pickedScores_.end()) - pickedScores_.begin();
      std::swap(picked_[static_cast<std::size_t>(k)], picked_[static_cast<std::size_t>(best)]);
      std::swap(pickedScores_[static_cast<std::size_t>(k)], pickedScores_[static_cast<std::size_t>(best)]);
    }
    picked_.resize(maxLightsPerObject);
  }
  glm::vec4 pos[maxLightsPerObject], dir[maxLightsPerObject], col[maxLightsPerObject], cone[maxLightsPerObject];
  const int n = static_cast<int>(picked_.size());
  for (int k = 0; k < n; ++k) {
    const LightItem& l = lights_[static_cast<std::size_t>(picked_[static_cast<std::size_t>(k)])];
    pos[k] = l.position;
    dir[k] = l.direction;
    col[k] = l.color;
    cone[k] = l.cone;
  }
  // Without lights just the count is sent, as the local arrays then hold nothing worth reading.
  gl_.uniform1i(u_->lightCount, n);
  if (n > 0) {
    gl_.uniform4fv(u_->lightPosition, n, glm::value_ptr(pos[0]));
    gl_.uniform4fv(u_->lightDirection, n, glm::value_ptr(dir[0]));
    gl_.uniform4fv(u_->lightColor, n, glm::value_ptr(col[0]));
    gl_.uniform4fv(u_->lightCone, n, glm::value_ptr(cone[0]));
  }
}

// Draws the meshes in view into whichever framebuffer the caller has bound.
void Renderer::drawScene(Engine& engine, Camera& camera, int width, int height) {
  // The environment's values, or a moonless night's (the defaults of Environment) without one.
  struct Surroundings {
    Color ambient{0.05f, 0.055f, 0.075f, 1};
    float ambientIntensity = 1;
    Color background{0, 0, 0, 1};
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 1;
  } e;
  if (const Environment* env = firstEnabled<Environment>(engine))
    e = {env->ambient, env->ambientIntensity, env->background, env->fog, env->fogColor, env->fogStart, env->fogEnd};

  gl_.viewport(0, 0, width, height);
  gl_.clearColor(e.background.r, e.background.g, e.background.b, 1);
  // Depth writes must be on before the clear, or the old depth values would survive it.
  gl_.depthMask(GL_TRUE);
  gl_.clear(clearColor_ ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
  gl_.enable(GL_DEPTH_TEST);
  gl_.depthFunc(GL_LEQUAL);
  // Triangles are drawn from both sides, so winding does not decide what is visible.
  gl_.disable(GL_CULL_FACE);
  gl_.disable(GL_BLEND);

  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  items_.clear();
  // One pointer captured: the visitor fits std::function's own storage and allocates nothing.
  struct Context {
    Renderer* self;
    glm::vec3 eye, forward;
  } context{this, eye, forward};
  engine.findEach(reflect::typeOf<MeshRenderer>(), false, [ctx = &context](Component* c) {
    Renderer& self = *ctx->self;
    const glm::vec3 eye = ctx->eye, forward = ctx->forward;
    auto* r = static_cast<MeshRenderer*>(c);
    if (!r->enabled() || r->mesh.empty()) return;
    const GpuMesh* mesh = self.cache_->mesh(r->mesh);
    if (!mesh) return;
    // A render texture of that name first (a screen showing a camera's picture), then a file.
    GLuint tex = 0;
    if (!r->material.texture.empty()) {
      if (const GpuTarget* target = self.cache_->findTarget(r->material.texture))
        tex = target->color;
      else if (const GpuTexture* t = self.cache_->texture(r->material.texture))
        tex = t->id;
    }
    const Transform& t = r->transform();
    glm::mat4 model = t.localToWorld();
    glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->centre, 1));
    glm::vec3 s = t.lossyScale();
    // The largest scale, sign ignored, keeps the sphere around the mesh: a radius of 0.5 under
    // scale (1, -3, 2) becomes 1.5. It may be larger than needed, never smaller on account of the
    // scale.
    float radius = mesh->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    // Behind the camera entirely: nothing of it can show.
    if (glm::dot(centre - eye, forward) < -radius) return;
    self.items_.push_back({r, mesh, tex, model, centre, radius, glm::length(centre - eye)});
  });
  // Opaque first, grouped by material and mesh so state changes once per group; see-through
  // ones after, farthest first.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    // An alpha below 1 is what makes an item see-through.
    const Material &ma = a.renderer->material, &mb = b.renderer->material;
    bool ta = ma.color.a < 1, tb = mb.color.a < 1;
    if (ta != tb) return tb;
    if (ta) return a.distance > b.distance;
    if (ma.unlit != mb.unlit) return mb.unlit;
    if (a.texture != b.texture) return a.texture < b.texture;
    auto key = [](const Material& m) { return std::tuple(m.color.r, m.color.g, m.color.b, m.emission.r, m.emission.g, m.emission.b); };
    if (key(ma) != key(mb)) return key(ma) < key(mb);
    return a.mesh < b.mesh;
  });

  gl_.useProgram(sceneProgram_);
  // Matrices apply from right to left: world to camera first, then projection.
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  gl_.uniformMatrix4fv(u_->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  gl_.uniform3f(u_->camera, eye.x, eye.y, eye.z);
  const float ai = std::max(e.ambientIntensity, 0.0f);
  // The ambient colour is made linear here, while the fog and material colours are sent as stored.
  gl_.uniform3f(u_->ambient, toLinear(e.ambient.r) * ai, toLinear(e.ambient.g) * ai, toLinear(e.ambient.b) * ai);
  gl_.uniform3f(u_->fogColor, e.fogColor.r, e.fogColor.g, e.fogColor.b);
  gl_.uniform3f(u_->fog, e.fogStart, e.fogEnd, e.fog ? 1.0f : 0.0f);
  gl_.uniform1i(u_->texture, 0);
  gl_.activeTexture(GL_TEXTURE0);

  const Material* current = nullptr;
  GLuint currentTexture = ~0u;
  const GpuMesh* currentMesh = nullptr;
  bool blending = false;
  for (const DrawItem& item : items_) {
    const Material& m = item.renderer->material;
    // Materials are compared by value, so different renderers with equal materials share one set
    // of uniforms. The sort above places such items next to each other.
    if (!current || !(m == *current) || item.texture != currentTexture) {
      gl_.uniform4f(u_->color, m.color.r, m.color.g, m.color.b, m.color.a);
      gl_.uniform3f(u_->emission, m.emission.r, m.emission.g, m.emission.b);
      gl_.uniform1i(u_->unlit, m.unlit ? 1 : 0);
      gl_.uniform1i(u_->textured, item.texture ? 1 : 0);
      // Untextured items bind the white texture, so the previous item's picture does not stay
      // bound.
      gl_.bindTexture(GL_TEXTURE_2D, item.texture ? item.texture : cache_->white());
      current = &m;
      currentTexture = item.texture;
      // Switched on once and left on, which relies on see-through items coming last. They are
      // still tested against the opaque depth, but do not write their own, so they cannot hide one
      // another.
      if (m.color.a < 1 && !blending) {
        blending = true;
        gl_.enable(GL_BLEND);
        gl_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl_.depthMask(GL_FALSE);
      }
    }
    gl_.uniformMatrix4fv(u_->model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling, where
    // the model matrix itself would tilt them.
    const glm::mat4 normal = glm::inverseTranspose(item.model);
    gl_.uniformMatrix4fv(u_->normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    if (m.unlit) gl_.uniform1i(u_->lightCount, 0);
    else pickLights(item);
    if (item.mesh != currentMesh) {
      // The vertex array also carries the index buffer, which is why the draw call passes a null
      // offset.
      gl_.bindVertexArray(item.mesh->vao);
      currentMesh = item.mesh;
    }
    gl_.drawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshes;
  }
  gl_.bindVertexArray(0);
  // Put back for the passes that follow, which expect depth writes on and blending and depth
  // testing off.
  gl_.depthMask(GL_TRUE);
  gl_.disable(GL_BLEND);
  gl_.disable(GL_DEPTH_TEST);
}

// Draws `source` through the grading shader into the bound framebuffer. The caller sets the
// framebuffer and viewport, and `source` must not belong to that framebuffer.
void Renderer::postProcess(Engine& engine, const PostProcessVolume& volume, GLuint source, int width, int height) {
  const PostProcessVolume* v = &volume;
  gl_.disable(GL_DEPTH_TEST);
  gl_.disable(GL_BLEND);
  gl_.useProgram(postProgram_);
  gl_.activeTexture(GL_TEXTURE0);
  gl_.bindTexture(GL_TEXTURE_2D, source);
  gl_.uniform1i(u_->postTexture, 0);
  gl_.uniform1f(u_->vignette, std::clamp(v->vignette, 0.0f, 1.0f));
  gl_.uniform1f(u_->grain, std::clamp(v->grain, 0.0f, 1.0f));
  gl_.uniform1f(u_->saturation, std::max(v->saturation, 0.0f));
  gl_.uniform1f(u_->contrast, std::max(v->contrast, 0.0f));
  gl_.uniform1f(u_->exposure, std::max(v->exposure, 0.0f));
  gl_.uniform3f(u_->tint, v->tint.r, v->tint.g, v->tint.b);
  // The grain moves with the frame count, so the same run gives the same pictures.
  gl_.uniform1f(u_->seed, static_cast<float>(engine.time().frame % 977) * 0.1031f);
  gl_.uniform2f(u_->size, static_cast<float>(width), static_cast<float>(height));
  gl_.bindVertexArray(quadVao_);
  gl_.drawArrays(GL_TRIANGLES, 0, 6);
  gl_.bindVertexArray(0);
  ++stats_.drawCalls;
}

// Rebuilds the interface geometry and draws it over the finished screen, with the overlay text, if
// set, added after the rest.
void Renderer::drawUi(Engine& engine, int width, int height) {
  CacheTextures textures(*cache_);
  ui_->build(engine, textures);
  if (!overlay_.empty()) {
    unsigned atlas = 0;
    if (const Font* font = textures.font("", atlas)) {
      TextRequest r;
      r.text = overlay_;
      r.size = 18;
      r.wordWrap = false;
      r.rect = {{8, static_cast<float>(height) - 34}, {static_cast<float>(width) - 16, 26}};
      r.color = {0.85f, 1, 0.6f, 1};
      thread_local std::vector<GlyphQuad> measure;
      measure.clear();
      // Laid out once just for its size, because the dark box must be added before the text to lie
      // beneath it. Text 100 wide gets a box from x = 4 to 114.
      glm::vec2 size = layoutText(*font, r, measure);
      ui_->addQuad(textures.white(), {4, static_cast<float>(height) - 36}, {size.x + 14, static_cast<float>(height) - 6},
                   {0, 0}, {1, 1}, {0, 0, 0, 0.6f});
      ui_->addText(*font, atlas, r);
    }
  }
  const auto& vertices = ui_->vertices();
  if (vertices.empty()) return;
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.viewport(0, 0, width, height);
  gl_.disable(GL_DEPTH_TEST);
  gl_.enable(GL_BLEND);
  gl_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.useProgram(uiProgram_);
  gl_.uniform2f(u_->uiScreen, static_cast<float>(width), static_cast<float>(height));
  gl_.uniform1i(u_->uiTexture, 0);
  gl_.activeTexture(GL_TEXTURE0);
  gl_.bindVertexArray(uiVao_);
  gl_.bindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
  if (vertices.size() > uiCapacity_) {
    // Grows at least twofold so that slowly rising counts seldom reallocate: from 1000, a need for
    // 1200 gives 2000, and one for 2500 gives 2500. The null data reserves storage, which the next
    // call fills.
    uiCapacity_ = std::max(vertices.size(), uiCapacity_ * 2);
    gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_ * sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  gl_.bufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  // Batches are drawn in order, since with depth testing off the later ones cover the earlier.
  for (const UiBatch& b : ui_->batches()) {
    gl_.bindTexture(GL_TEXTURE_2D, b.texture);
    gl_.drawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
  }
  stats_.uiTriangles = static_cast<int>(vertices.size() / 3);
  gl_.bindVertexArray(0);
  gl_.disable(GL_BLEND);
}

// Reads the screen as tightly packed RGB and resizes `rgb` to fit. The size should be that of the
// last draw.
void Renderer::readPixels(int width, int height, std::vector<std::uint8_t>& rgb) {
  thread_local std::vector<std::uint8_t> rgba;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.pixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(static_cast<std::size_t>(width) * height * 3);
  // GL rows come bottom-up; pictures are stored top-down.
  for (int y = 0; y < height; ++y) {
    // With height 3, picture row 0 comes from GL row 2. Source pixels take four bytes and stored
    // ones three, as alpha is dropped.
    const std::uint8_t* src = &rgba[static_cast<std::size_t>(height - 1 - y) * width * 4];
    std::uint8_t* dst = &rgb[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
}

bool Renderer::writePng(const std::string& path, int width, int height, std::string& error) {
  std::vector<std::uint8_t> rgb;
  readPixels(width, height, rgb);
  // This setting is global to the library, so it is set on each write; the rows are already
  // top-down and must not be flipped again.
  stbi_flip_vertically_on_write(0);
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace engine::render

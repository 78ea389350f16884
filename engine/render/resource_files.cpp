/*
 * Probes the resource folder with a fixed order of extensions, the first hit winning, and
 * registers named checks on top of those lookups. A check answers with an empty string when the
 * name is good and with a message otherwise. Nothing here calls the registration by name: it
 * happens while a constant is initialised.
 */
#include "engine/render/resource_files.h"

#include <stb_image.h>

#include "engine/core/resource_checks.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/font.h"
#include "engine/visual/render_texture.h"

namespace engine::render {

std::optional<std::string> textureFile(const Resources& resources, const std::string& name,
                                       std::string& error) {
  // The bare name is tried only when it contains a dot: "bricks" starts at textures/bricks.png,
  // while "wall.v2" tries textures/wall.v2 and then textures/wall.v2.png.
  for (const char* ext : {"", ".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
    const std::string candidate = "textures/" + name + ext;
    if ((*ext || name.find('.') != std::string::npos) && resources.exists(candidate))
      return candidate;
  }
  error = "texture \"" + name + "\": no file textures/" + name +
          ".png (or .jpg) in the resource folder";
  return std::nullopt;
}

std::optional<std::string> fontFile(const Resources& resources, const std::string& name,
                                    std::string& error) {
  // An empty name takes the default path without asking the resource folder; other names come back
  // as full paths too, unlike textureFile's relative ones.
  if (name.empty()) return std::string(Font::defaultPath());
  for (const char* ext : {".ttf", ".otf", ""})
    if (resources.exists("fonts/" + name + ext)) return resources.path("fonts/" + name + ext);
  error = "font \"" + name + "\": no file fonts/" + name + ".ttf in the resource folder";
  return std::nullopt;
}

namespace {

// A texture file is checked as far as a run reads it before it draws: its header.
std::string textureProblem(const Resources& resources, const std::string& name) {
  std::string error;
  const auto file = textureFile(resources, name, error);
  if (!file) return error;
  int w = 0, h = 0, n = 0;
  const std::string path = resources.path(*file);
  if (!stbi_info(path.c_str(), &w, &h, &n))
    return "texture \"" + name + "\": " + path + ": " + stbi_failure_reason();
  // Either side alone can fail the check: 8192x8192 passes, 8193x16 does not.
  if (w > maxTextureSide || h > maxTextureSide)
    return "texture \"" + name + "\": " + path + ": a picture of " + std::to_string(w) + "x" +
           std::to_string(h) + " pixels; a texture is at most " + std::to_string(maxTextureSide) +
           " on a side";
  return {};
}

// The lambda is run for its side effect; the constant only gives the call a place to happen.
const bool registered = [] {
  addResourceCheck("texture", [](const ResourceContext& c, const std::string& name) {
    return name.empty() ? std::string() : textureProblem(c.resources, name);
  });
  // A raw image shows a render texture of that name when the scene makes one.
  addResourceCheck("texture or render texture",
                   [](const ResourceContext& c, const std::string& name) {
                     if (name.empty()) return std::string();
                     // A match on any object ends the search with no problem reported, so such a
                     // name needs no texture file.
                     for (const auto& o : c.scene.objects())
                       for (const auto& component : o->components())
                         if (auto* rt = reflect::Value::ref(component.get()).as<RenderTexture>();
                             rt && rt->name == name)
                           return std::string();
                     return textureProblem(c.resources, name);
                   });
  addResourceCheck("font", [](const ResourceContext& c, const std::string& name) {
    std::string error;
    const auto path = fontFile(c.resources, name, error);
    if (!path) return error;
    // The font is loaded in full just to see whether it can be, and the result is dropped.
    if (!Font::load(*path, error)) return "font \"" + name + "\": " + error;
    return std::string();
  });
  return true;
}();

}  // namespace
}  // namespace engine::render

/*
 * Looks up each listed GL function through the loader and gathers the names that fail, so one
 * error reports them all; a null loader makes every function count as missing.
 */
#include "engine/render/gl_api.h"

namespace engine::render {

bool GlApi::load(GlLoader loader, GlFlavour f, std::string& error) {
  flavour = f;
  std::string missing;
#define LAMPLIGHT_GL_LOAD(suffix, member, name)                                  \
  member = reinterpret_cast<PFNGL##suffix##PROC>(loader ? loader("gl" #name) : nullptr); \
  if (!member) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
  LAMPLIGHT_GL_FUNCTIONS(LAMPLIGHT_GL_LOAD)
#undef LAMPLIGHT_GL_LOAD
  if (missing.empty()) return true;
  error = "the GL context lacks " + missing;
  return false;
}

}  // namespace engine::render

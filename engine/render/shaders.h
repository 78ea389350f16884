// The renderer's shader programs: their sources and compilation.
#pragma once

#include <string>

#include "engine/render/gl_api.h"

namespace engine::render {

// Most lights that shade one object in one draw.
inline constexpr int maxLightsPerObject = 8;

enum class ShaderKind { Scene, Ui, Post };

// Compiles and links one program for the context's GL flavour; 0 with the log in `error`.
GLuint buildProgram(const GlApi& gl, ShaderKind kind, std::string& error);

}  // namespace engine::render

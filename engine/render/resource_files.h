// Where the renderer finds the texture and font files that scene data names, in one place for the
// renderer and for the scene validator, which reports what a run would.
#pragma once

#include <optional>
#include <string>

#include "engine/core/resources.h"

namespace engine::render {

// The largest texture, in pixels on a side.
inline constexpr int maxTextureSide = 8192;
// The most a font file may hold.
inline constexpr std::size_t maxFontBytes = std::size_t{32} << 20;

// The file of texture `name` ("textures/NAME.png", .jpg, .jpeg, .tga, .bmp, or NAME itself when
// it has an extension), relative to the folder; nullopt with the error a run logs
// ("texture \"x\": ...") when there is none.
std::optional<std::string> textureFile(const Resources& resources, const std::string& name,
                                       std::string& error);
// The full path of font `name` (fonts/NAME.ttf, .otf, or NAME itself; DejaVu Sans for ""), or
// nullopt with the error a run logs.
std::optional<std::string> fontFile(const Resources& resources, const std::string& name,
                                    std::string& error);

}  // namespace engine::render

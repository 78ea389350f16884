/*
 * Registers the raw image; its texture is declared as a resource field, its `uvRect` as a plain
 * one.
 */
#include "engine/ui/raw_image.h"

namespace engine::ui {
namespace {
const bool registered = [] {
  reflect::Class<RawImage>("RawImage")
      .module("engine")
      .base<Graphic>()
      .resourceField("texture", &RawImage::texture, "texture or render texture")
      .field("uvRect", &RawImage::uvRect);
  return true;
}();
}  // namespace
}  // namespace engine::ui

/*
 * Marks the anchor dead, after derived destructors have already run.
 */
#include "engine/core/object.h"

namespace engine {

Object::~Object() { anchor_->alive = false; }

}  // namespace engine

// The plain label: its text is drawn as written, markup included.
#pragma once

#include "engine/ui/text_graphic.h"

namespace engine::ui {

class Label : public TextGraphic {};

}  // namespace engine::ui

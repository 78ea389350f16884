// The player's look, on the camera. Components that take the view over (liat, the story
// sequences) switch it off and on again through its enabled state.
//
// For now the class is only that switch: turning the view with "Rotate" and keeping the look
// sensitivity join it later.
#pragma once

#include "engine/core/component.h"

class player : public engine::Behaviour {};

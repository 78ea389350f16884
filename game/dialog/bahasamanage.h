// A marker that scenes may carry; it has no fields and does nothing.
#pragma once

#include "engine/core/component.h"

class bahasamanage : public engine::Behaviour {};

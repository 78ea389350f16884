// The member model in one include: types, members, marks, boxed values and registration.
#pragma once

#include "engine/reflect/registry.h"
#include "engine/reflect/type.h"
#include "engine/reflect/value.h"

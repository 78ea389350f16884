// The navigation service: include this to attach it and to use its components.
#pragma once

#include "engine/nav/build_settings.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/nav_surface.h"

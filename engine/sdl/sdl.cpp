#include "engine/sdl/sdl.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::sdl {

Library SDL;

namespace {

// The soname of SDL 2 on Linux, and its development name as a fallback.
constexpr const char* names[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

std::string open() {
  void* library = nullptr;
  std::string why;
  for (const char* name : names) {
    // Never closed: SDL and the drivers it loads stay for the life of the process.
    library = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library) break;
    if (const char* e = dlerror()) why = e;
  }
  if (!library) return "cannot open SDL2 (" + why + ")";
  Library table;
#define LAMPLIGHT_SDL_LOAD(name)                                                       \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, "SDL_" #name)); \
  if (!table.name) return "SDL2 has no SDL_" #name;
  LAMPLIGHT_SDL_FUNCTIONS(LAMPLIGHT_SDL_LOAD)
#undef LAMPLIGHT_SDL_LOAD
  SDL = table;
  return {};
}

}  // namespace

bool load(std::string* error) {
  static std::once_flag once;
  static std::string failure;
  std::call_once(once, [] { failure = open(); });
  if (!failure.empty() && error) *error = failure;
  return failure.empty();
}

}  // namespace engine::sdl

/*
 * Exposes the pointer-state record and its lock modes to reflection by name during static
 * initialisation, as static fields needing no instance.
 */
#include "input/Cursor.h"

#include "engine/reflect/reflect.h"

namespace {
const bool registered = [] {
  engine::reflect::Enum<CursorLockMode>("CursorLockMode")
      .value("None", CursorLockMode::None)
      .value("Locked", CursorLockMode::Locked);
  engine::reflect::Class<Cursor>("Cursor")
      .staticField("lockState", &Cursor::lockState)
      .staticField("visible", &Cursor::visible);
  return true;
}();
}  // namespace

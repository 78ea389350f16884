// Scene and template files come from whoever makes the game's content, so any bytes must build
// without harm into a scene that never goes live, with every type of the game registered: a
// document or a list of problems, each one line that names the file. The quick JSON reader must
// read every text it takes as the library's parser does. Nothing may escape the
// build as an exception: a scene load would report it without saying where.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json_quick.h"
#include "engine/core/log.h"
#include "engine/data/json_file.h"
#include "engine/data/scene_builder.h"
#include "engine/data/validate.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "scene files: %s %s\n", what, detail.c_str());
  std::abort();
}

void checkProblems(const std::vector<std::string>& problems, const std::string& file) {
  for (const std::string& p : problems) {
    if (!p.starts_with(file + ": ")) broken("a problem that does not name its file:", p);
    if (p.find('\n') != std::string::npos) broken("a problem of more than one line:", p);
  }
}

// The game's resource folder: templates that a fuzzed file places are read from it (never
// written).
engine::Resources& resources() {
  static engine::Resources r(LAMPLIGHT_ASSETS_DIR);
  return r;
}

engine::Engine& engine() {
  static engine::Engine* e = [] {
    engine::log::setConsole(false);
    return new engine::Engine(engine::EngineOptions{LAMPLIGHT_ASSETS_DIR, "", 0});
  }();
  return *e;
}

void build(const engine::data::Json& document, bool scene) {
  const std::string file = scene ? "scenes/fuzz.json" : "templates/fuzz.json";
  engine::Scene into(engine(), "fuzz");
  engine::Engine::CurrentScope atWork(engine());
  engine::data::SceneBuilder builder(into, file, &resources());
  try {
    if (scene) {
      builder.buildScene(document);
    } else {
      builder.placing("fuzz");
      builder.buildTemplate(document);
    }
  } catch (const std::exception& e) {
    broken("an exception escaped the build:", e.what());
  }
  checkProblems(builder.problems(), file);
}

// The quick reader must read whatever it takes as the library's parser does.
void compareReaders(const std::string& text) {
  std::vector<std::string> quickProblems, libraryProblems;
  const auto quick = engine::data::detail::parseJsonTextQuickly(text, quickProblems);
  if (!quick) {
    if (!quickProblems.empty()) broken("the quick reader gave up with problems:", quickProblems[0]);
    return;
  }
  const auto library = engine::data::detail::parseJsonTextByLibrary(text, libraryProblems);
  if (!library) broken("the quick reader took a text the library refuses:", libraryProblems.back());
  if (!engine::detail::identicalJson(*quick, *library))
    broken("the two readers read different documents:", quick->dump());
  if (quickProblems != libraryProblems) broken("the two readers found different problems");
  // And the document builder they share makes what the library's own parser makes.
  if (!engine::detail::identicalJson(*library, engine::data::Json::parse(text)))
    broken("the document builder made another document than the library's parser:",
           library->dump());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (std::size_t{1} << 20)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> syntax;
  std::optional<engine::data::Json> document;
  try {
    compareReaders(text);
    document = engine::data::parseJsonText(text, syntax);
  } catch (const std::exception& e) {
    broken("an exception escaped the JSON reader:", e.what());
  }
  for (const std::string& s : syntax)
    if (s.empty() || s.find('\n') != std::string::npos)
      broken("a syntax problem not on one line:", s);
  if (!document) {
    if (syntax.empty()) broken("no document and no reason");
    return 0;
  }
  engine::log::Capture quiet;  // resources a file names are logged when missing
  build(*document, true);
  build(*document, false);
  return 0;
}

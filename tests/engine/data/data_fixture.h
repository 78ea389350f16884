// Helpers for the scene-file tests: resource folders made on the fly, the fixture folders, and
// builds into throwaway scenes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data_types.h"
#include "engine/core/engine.h"
#include "engine/data/scene_files.h"
#include "tests/support/temp_folder.h"

namespace datatest {

using testsupport::TempFolder;

inline std::string fixtures(const std::string& folder) {
  return std::string(LAMPLIGHT_FIXTURES) + "/data/" + folder;
}

// An engine for builds; its scenes never go live unless a test loads one.
struct Builds {
  engine::Engine engine;
  Builds() { engine::log::setConsole(false); }

  // Builds a file into a fresh staging scene; `problems` is empty when it built.
  struct Result {
    std::unique_ptr<engine::Scene> scene;
    std::vector<std::string> problems;
    engine::SceneObject* root = nullptr;
  };
  Result build(const engine::Resources& resources, const std::string& name,
               engine::data::FileKind kind = engine::data::FileKind::Scene) {
    Result r;
    r.scene = std::make_unique<engine::Scene>(engine, name);
    r.problems = engine::data::buildFile(resources, kind, name, *r.scene, &r.root);
    return r;
  }
  // The first component of type T on the object at `path` of a built scene.
  template <class T>
  static T* component(engine::Scene& scene, const std::string& path) {
    engine::SceneObject* o = scene.find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
};

// "problem one\nproblem two" for failure messages.
inline std::string lines(const std::vector<std::string>& problems) {
  std::string out;
  for (auto& p : problems) out += "  " + p + "\n";
  return out;
}

}  // namespace datatest

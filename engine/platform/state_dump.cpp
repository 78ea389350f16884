/*
 * Builds a JSON snapshot of the live scenes and writes it to a file. The snapshot nests from the
 * scenes through their objects and components down to single members, which are read through
 * reflection, so a newly registered field appears without a change here. The tree is finished in
 * memory before the file is opened.
 */
#include "engine/platform/state_dump.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/engine.h"
#include "engine/data/json_file.h"

namespace engine::platform {
namespace {

using data::Json;

Json members(const reflect::Value& self, reflect::MemberKind kind) {
  Json out = Json::object();
  std::set<std::string> seen;  // a member of a derived type hides a base's of the same name
  for (const reflect::Member* m : self.type()->instanceMembers()) {
    // Filtered before the name is recorded, so a static or unreadable member does not hide a
    // base's readable one.
    if (m->isStatic() || m->kind() != kind || !m->canRead()) continue;
    if (!seen.insert(m->name()).second) continue;
    try {
      // The right side is evaluated first, so a read that throws adds no key.
      out[m->name()] = data::toJson(m->read(self));
    } catch (const std::exception&) {
      // A member that cannot be read right now has no value to show.
    }
  }
  return out;
}

Json objectState(const SceneObject& o) {
  Json components = Json::array();
  for (const auto& c : o.components()) {
    const reflect::Value self = reflect::Value::ref(c.get());
    components.push_back({{"type", c->type().name()},
                          {"enabled", c->enabled()},
                          {"fields", members(self, reflect::MemberKind::Field)},
                          {"properties", members(self, reflect::MemberKind::Property)}});
  }
  return {{"path", o.path()},
          {"activeSelf", o.activeSelf()},
          {"activeInHierarchy", o.activeInHierarchy()},
          {"tag", o.tag()},
          {"layer", o.layer()},
          {"position", data::toJson(reflect::Value::copyOf(o.transform().position()))},
          {"components", std::move(components)}};
}

Json sceneState(const Scene& scene, bool kept) {
  Json objects = Json::array();
  for (const auto& o : scene.objects()) objects.push_back(objectState(*o));
  return {{"name", scene.name()}, {"kept", kept}, {"objects", std::move(objects)}};
}

}  // namespace

Json dumpState(Engine& engine, double time) {
  Json scenes = Json::array();
  // Without a running scene the list holds only the kept one, so readers should tell scenes apart
  // by "kept", not by index.
  if (const Scene* running = engine.activeScene()) scenes.push_back(sceneState(*running, false));
  scenes.push_back(sceneState(engine.keptScene(), true));
  return {{"frame", engine.time().frame}, {"time", time}, {"scenes", std::move(scenes)}};
}

bool writeStateDump(Engine& engine, double time, const std::string& path, std::string& error) {
  const std::string text = data::jsonText(dumpState(engine, time)) + "\n";
  std::error_code ec;
  const std::filesystem::path target(path);
  // A bare file name has no parent and needs no folder. `ec` only keeps this call from throwing:
  // if the folder can't be made, opening the file fails below.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  // Forces buffered text out now, so that a failed write shows in the check below and is not lost
  // when the stream closes.
  if (out) out.flush();
  if (!out) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace engine::platform

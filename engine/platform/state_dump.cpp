#include "engine/platform/state_dump.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/engine.h"

namespace engine::platform {
namespace {

using data::Json;

Json members(const reflect::Value& self, reflect::MemberKind kind) {
  Json out = Json::object();
  std::set<std::string> seen;  // a member of a derived type hides a base's of the same name
  for (const reflect::Member* m : self.type()->instanceMembers()) {
    if (m->isStatic() || m->kind() != kind || !m->canRead()) continue;
    if (!seen.insert(m->name()).second) continue;
    try {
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

// Pretty JSON with arrays of plain values kept on one line ("position": [0.0, 2.4, 0.0]).
void print(const Json& j, int depth, std::string& out) {
  auto flat = [](const Json& v) { return !v.is_structured(); };
  auto scalar = [](const Json& v) {
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  const std::string indent(2 * (depth + 1), ' ');
  const std::string closing(2 * depth, ' ');
  if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
    } else if (std::all_of(j.begin(), j.end(), flat)) {
      out += "[";
      for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + scalar(j[i]);
      out += "]";
    } else {
      out += "[\n";
      for (std::size_t i = 0; i < j.size(); ++i) {
        out += indent;
        print(j[i], depth + 1, out);
        out += i + 1 < j.size() ? ",\n" : "\n";
      }
      out += closing + "]";
    }
  } else if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += indent + scalar(Json(it.key())) + ": ";
      print(it.value(), depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closing + "}";
  } else {
    out += scalar(j);
  }
}

}  // namespace

Json dumpState(Engine& engine, double time) {
  Json scenes = Json::array();
  if (const Scene* running = engine.activeScene()) scenes.push_back(sceneState(*running, false));
  scenes.push_back(sceneState(engine.keptScene(), true));
  return {{"frame", engine.time().frame}, {"time", time}, {"scenes", std::move(scenes)}};
}

bool writeStateDump(Engine& engine, double time, const std::string& path, std::string& error) {
  std::string text;
  print(dumpState(engine, time), 0, text);
  text += "\n";
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (out) out.flush();
  if (!out) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace engine::platform

// Types that exist only for the scene-file tests: a component with a field of every kind the
// format covers, a component to call and point at, and small records.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/persistent_call.h"
#include "engine/core/scene_object.h"

namespace datatest {

enum class Mood { Calm, Nervous, Scared };

struct Line {
  std::optional<std::string> text;
  float pause = 0;
};

struct Step {
  std::string label;
  std::vector<Line> lines;
};

// A resource that fields name by text, the way audio clips and textures are named.
struct Tune {
  std::string name;
};
using TunePtr = std::shared_ptr<const Tune>;
// The known tunes: "chime" and "knock".
TunePtr tuneNamed(const std::string& name);

// What creation saw, to show that fields are filled before any component call runs.
inline std::vector<std::string>& created() {
  static std::vector<std::string> c;
  return c;
}

class Target : public engine::Behaviour {
 public:
  int pings = 0;
  int last = 0;
  std::string said;
  engine::Handle<engine::SceneObject> aimedAt;
  void ping() { ++pings; }
  void aim(engine::Handle<engine::SceneObject> at) { aimedAt = at; }
  TunePtr played;
  void play(TunePtr tune) { played = std::move(tune); }
  void pingWith(int n) { last = n; }
  void say(std::string s) { said = std::move(s); }

 protected:
  void onCreate() override { created().push_back("Target on " + object().name()); }
};

class Sample : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string title;
  std::optional<std::string> maybe = "preset";
  Mood mood = Mood::Calm;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 v4{0};
  glm::quat q{1, 0, 0, 0};
  engine::Color color;
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::vector<glm::vec3> points;
  std::vector<engine::Color> colors;
  std::vector<Mood> moods;
  std::vector<std::vector<int>> grid;
  engine::reflect::List<std::string> names;
  Line line;
  std::vector<Line> lines;
  Step step;
  engine::Handle<engine::SceneObject> other;
  engine::Handle<engine::Transform> anchor;
  engine::Handle<Target> target;
  engine::Handle<engine::Component> anyComponent;
  std::vector<engine::Handle<engine::SceneObject>> group;
  engine::reflect::List<engine::Handle<Target>> targets;
  engine::reflect::Value anything;
  TunePtr tune;
  engine::PersistentCall call;
  std::vector<engine::PersistentCall> calls;

  int twice() const { return count * 2; }

 protected:
  void onCreate() override {
    created().push_back("Sample speed " + std::to_string(static_cast<int>(speed)));
  }
};

}  // namespace datatest

namespace engine::reflect {

template <>
struct TypeTraits<datatest::TunePtr> {
  static const Type& type() { return typeOf<datatest::Tune>(); }
  static Value read(const datatest::TunePtr& t) { return Value::ref(t.get()); }
  static void write(datatest::TunePtr& t, const Value& v) {
    if (v.missing()) return t.reset();
    const std::string* name = v.text();
    if (!name) detail::conversionError(v, type());
    auto found = datatest::tuneNamed(*name);
    if (!found) throw Error("no tune named \"" + *name + "\"");
    t = found;
  }
};

}  // namespace engine::reflect

// The soak: the whole game, headless, played by random input for a long stretch of game time.
//
// Every scene of the resource folder is visited in turn (a shuffled round, again and again), and
// while a scene runs the soak presses and releases keys, mouse buttons and gamepad buttons, moves
// the mouse, touches the screen with up to four fingers, tilts the stick, and sends messages: by
// name to the operations of the active scene objects' components with arguments of their kind
// (numbers small and huge, flags, texts, enum names, scene names), and native messages. Each
// command goes the way a script's command goes (the script runner), so what is refused there is
// refused here. Calls a run logs as errors are counted and listed, not failures: random messages
// make plenty. What fails the soak is a crash, a sanitizer report (the sanitizer ends the run), a
// leak at exit (LeakSanitizer), or memory that grows: the peak resident size of the second half of
// the run may exceed that of the first half by at most 8 MiB and 5%.
//
//   lamplight_soak [--seconds S] [--seed N] [--resources DIR] [--report S]
//
// S is game time (default 120), played at the fixed step of 60 frames a second; a report line
// goes out every --report seconds of game time (default 600) with the frame, the scene and the
// resident size. Exit status 0 when the soak holds, 1 when memory grew.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/devices.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/platform/headless_driver.h"
#include "engine/platform/script_runner.h"

namespace {

using engine::platform::ScriptCommand;
using Kind = ScriptCommand::Kind;
using Action = ScriptCommand::Action;

constexpr double fps = 60;
constexpr float width = 1920, height = 1080;

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

class Soak {
 public:
  // A visit lasts up to 90 s of game time, shorter in a short soak so that every scene is seen.
  Soak(engine::Engine& engine, engine::platform::ScriptRunner& runner,
       std::vector<std::string> scenes, std::uint32_t seed, double seconds)
      : engine_(engine),
        runner_(runner),
        scenes_(std::move(scenes)),
        random_(seed),
        visit_(std::min(90.0, seconds / (2.0 * static_cast<double>(scenes_.size())))) {
    keys_ = engine::input::keyNames();
    pads_ = engine::input::padButtonNames();
  }

  const std::string& sceneNow() const { return current_; }
  long long messages() const { return messages_; }
  long long loads() const { return loads_; }
  std::size_t scenesSeen() const { return seen_.size(); }

  // The commands of one frame, before the devices take in the frame's input.
  void frame(double now) {
    if (now >= nextScene_) changeScene(now);
    const int commands = pick(0, 3);
    for (int i = 0; i < commands; ++i) command();
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  float between(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  template <class T>
  const T& oneOf(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(pick(0, static_cast<int>(v.size()) - 1))];
  }

  void changeScene(double now) {
    if (round_.empty()) {
      round_ = scenes_;
      std::shuffle(round_.begin(), round_.end(), random_);
    }
    current_ = round_.back();
    round_.pop_back();
    seen_.insert(current_);
    engine_.loadScene(current_);
    ++loads_;
    nextScene_ = now + between(static_cast<float>(visit_ * 0.3), static_cast<float>(visit_));
  }

  // The runner keeps a pointer to a tap or click until it releases it in the next frame, so
  // the commands of this frame and the one before stay alive here.
  void run(ScriptCommand c) {
    c.line = 0;
    const long long frame = engine_.time().frame;
    while (!given_.empty() && given_.front().first < frame - 1) given_.pop_front();
    given_.emplace_back(frame, std::move(c));
    runner_.runCommand(given_.back().second);
  }

  void command() {
    ScriptCommand c;
    const int what = pick(0, 99);
    if (what < 20) {
      c.kind = Kind::Key;
      c.code = static_cast<int>(*engine::input::keyFromName(oneOf(keys_)));
      c.action = oneOf(std::vector<Action>{Action::Down, Action::Up, Action::Tap});
    } else if (what < 30) {
      c.kind = Kind::MouseButton;
      c.code = pick(0, 1);
      c.action = oneOf(std::vector<Action>{Action::Down, Action::Up, Action::Tap});
    } else if (what < 45) {
      c.kind = Kind::MouseMove;
      const float reach = chance(0.02) ? 1e6f : 60;
      c.value = {between(-reach, reach), between(-reach, reach)};
    } else if (what < 50) {
      c.kind = Kind::MouseAt;
      c.value = {between(-50, width + 50), between(-50, height + 50)};
    } else if (what < 65) {
      c.kind = Kind::Touch;
      c.id = pick(0, 3);
      c.action = oneOf(std::vector<Action>{Action::Down, Action::Move, Action::Move, Action::Up});
      c.value = {between(0, width), between(0, height)};
    } else if (what < 72) {
      c.kind = Kind::Stick;
      c.value = {between(-1, 1), between(-1, 1)};
    } else if (what < 80) {
      c.kind = Kind::Pad;
      c.code = static_cast<int>(*engine::input::padButtonFromName(oneOf(pads_)));
      c.action = oneOf(std::vector<Action>{Action::Down, Action::Up, Action::Tap});
    } else if (what < 97) {
      if (!message(c)) return;
    } else {
      c.kind = Kind::Native;
      c.text = chance(0.5) ? "8750056446329" : text();
    }
    run(std::move(c));
  }

  std::string text() {
    static const std::vector<std::string> words = {
        "",     "x",     "menu", "kamar", "labirin", "bangun",    "peringatan", "Google",
        "true", "false", "-1",   "1e300", "nan",     "[0, 1, 0]", "\xff\xfe",   "Siapa itu?"};
    std::string t = oneOf(words);
    if (chance(0.1)) t = oneOf(scenes_);
    return t;
  }

  // A message to an operation of a component of an active scene object, with an argument of
  // the operation's kind.
  bool message(ScriptCommand& c) {
    std::vector<engine::SceneObject*> objects;
    for (engine::Scene* s : {engine_.activeScene(), &engine_.keptScene()})
      if (s)
        for (const auto& o : s->objects())
          if (o->activeInHierarchy()) objects.push_back(o.get());
    if (objects.empty()) return false;
    engine::SceneObject* target = oneOf(objects);
    std::vector<const engine::reflect::Member*> operations;
    for (const auto& component : target->components())
      for (const engine::reflect::Member* m : component->type().instanceMembers())
        if (m->isMethod() && !m->isStatic()) operations.push_back(m);
    c.kind = Kind::Message;
    c.object = target->path();
    if (operations.empty() || chance(0.03)) {
      c.operation = "noSuchOperation";
      c.text = text();
      ++messages_;
      return true;
    }
    const engine::reflect::Member* op = oneOf(operations);
    c.operation = op->name();
    c.text = argumentFor(op->parameterType());
    ++messages_;
    return true;
  }

  std::string argumentFor(const engine::reflect::Type* type) {
    using engine::reflect::TypeKind;
    if (!type) return {};
    switch (type->kind()) {
      case TypeKind::Bool:
        return chance(0.5) ? "true" : "false";
      case TypeKind::Int:
        return std::to_string(chance(0.05) ? pick(-2000000000, 2000000000) : pick(-3, 10));
      case TypeKind::Float:
      case TypeKind::Double: {
        const float v = chance(0.05) ? between(-1, 1) * 3e38f : between(-10, 10);
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, end);
      }
      case TypeKind::Enum:
        if (!type->enumValues().empty() && chance(0.9)) return oneOf(type->enumValues()).first;
        return text();
      default:
        return text();
    }
  }

  engine::Engine& engine_;
  engine::platform::ScriptRunner& runner_;
  std::vector<std::string> scenes_;
  std::vector<std::string> round_;
  std::mt19937 random_;
  std::vector<std::string> keys_, pads_;
  std::deque<std::pair<long long, ScriptCommand>> given_;  // with the frame each was given in
  std::string current_;
  double visit_;
  double nextScene_ = 0;
  long long messages_ = 0, loads_ = 0;
  std::set<std::string> seen_;
};

double number(const char* text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text, text + std::char_traits<char>::length(text), v);
  if (ec != std::errc() || *end) {
    std::fprintf(stderr, "lamplight_soak: not a number: %s\n", text);
    std::exit(2);
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 120, report = 600;
  std::uint32_t seed = 1;
  std::string resources = LAMPLIGHT_ASSETS_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seconds")
      seconds = number(argv[i + 1]);
    else if (option == "--seed")
      seed = static_cast<std::uint32_t>(number(argv[i + 1]));
    else if (option == "--resources")
      resources = argv[i + 1];
    else if (option == "--report")
      report = number(argv[i + 1]);
    else {
      std::fprintf(stderr, "lamplight_soak: unknown option %s\n", option.c_str());
      return 2;
    }
  }

  engine::log::setConsole(false);
  engine::log::Capture log;
  std::map<std::string, long long> errors;  // by message, numbers left as they are
  auto tally = [&] {
    for (const engine::log::Entry& e : log.entries())
      if (e.level == engine::log::Level::Error) ++errors[e.message.substr(0, 160)];
    log.clear();
  };

  engine::data::SceneFiles files;
  const std::vector<std::string> scenes = engine::Resources(resources).list("scenes");
  if (scenes.empty()) {
    std::fprintf(stderr, "lamplight_soak: no scenes in %s\n", resources.c_str());
    return 2;
  }
  std::size_t firstHalfPeak = 0, secondHalfPeak = 0;
  long long frames = 0;
  {
    engine::Engine engine(engine::EngineOptions{resources, "", seed});
    engine.setSceneSource(&files);
    lamplight::attachServices(engine, {width, height}, /*headless=*/true);
    engine::platform::HeadlessDriver driver(engine, {fps, 0, 0});
    driver.play(engine::platform::InputScript());
    Soak soak(engine, *driver.runner(), scenes, seed, seconds);
    engine::Lifetime lifetime;
    engine.service<engine::input::Devices>()->beforeUpdate.add(
        [&] { soak.frame(engine.time().unscaledNow); }, &lifetime);

    engine.start(scenes.front());
    const long long total = static_cast<long long>(seconds * fps);
    const long long every = std::max<long long>(1, static_cast<long long>(report * fps));
    for (frames = 1; frames <= total; ++frames) {
      engine.step(1 / fps);
      if (frames % 600 == 0) tally();
      // The first tenth warms up (every allocator pool and cache reaches its size).
      if (frames > total / 10) {
        const std::size_t rss = residentBytes();
        std::size_t& peak = frames <= total / 2 + total / 20 ? firstHalfPeak : secondHalfPeak;
        if (frames % 60 == 0) peak = std::max(peak, rss);
      }
      if (frames % every == 0)
        std::printf("soak: %.0f s, scene %s, %lld loads, %lld messages, resident %.1f MiB\n",
                    frames / fps, soak.sceneNow().c_str(), soak.loads(), soak.messages(),
                    residentBytes() / 1048576.0);
    }
    --frames;
    tally();
    std::printf(
        "soak: %lld frames (%.0f s of game time), %zu of %zu scenes seen, %lld scene loads, "
        "%lld messages\n",
        frames, frames / fps, soak.scenesSeen(), scenes.size(), soak.loads(), soak.messages());
  }
  tally();
  std::vector<std::pair<long long, std::string>> top;
  for (auto& [message, n] : errors) top.emplace_back(n, message);
  std::sort(top.rbegin(), top.rend());
  long long errorCount = 0;
  for (auto& [n, m] : top) errorCount += n;
  std::printf("soak: %lld errors logged, %zu different; the most frequent:\n", errorCount,
              top.size());
  for (std::size_t i = 0; i < top.size() && i < 12; ++i)
    std::printf("  %6lld  %s\n", top[i].first, top[i].second.c_str());
  const double first = firstHalfPeak / 1048576.0, second = secondHalfPeak / 1048576.0;
  std::printf("soak: peak resident %.1f MiB in the first half, %.1f MiB in the second\n", first,
              second);
  if (secondHalfPeak > firstHalfPeak + firstHalfPeak / 20 + (std::size_t{8} << 20)) {
    std::printf("soak: memory grew\n");
    return 1;
  }
  std::printf("soak: held\n");
  return 0;
}

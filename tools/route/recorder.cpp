#include "tools/route/recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>

#include "app/services.h"
#include "app/translation_options.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/scene_files.h"
#include "engine/input/devices.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/headless_driver.h"
#include "engine/platform/input_script.h"
#include "engine/platform/window_screenshots.h"
#include "engine/reflect/type.h"
#include "engine/ui/raycast.h"
#include "engine/ui/rectangle.h"
#include "game/player/interak.h"
#include "game/player/player.h"
#include "game/player/playerInterak.h"
#include "game/player/playermove.h"

namespace lamplight::route {
namespace {

using Kind = Step::Kind;

// The turn a player gives the view at most, in degrees per second of unscaled time.
constexpr float maxTurnRate = 540;
// Walking goes on while the way ahead lies within this many degrees of the view; a sharper
// corner is turned on the spot first.
constexpr float walkCone = 35;
// While walking, the view is turned once the way ahead is this many degrees off it.
constexpr float walkAim = 0.5f;
// A corner of the way counts as reached this near (metres, across).
constexpr float cornerReach = 0.3f;
// A walk that comes no nearer along its way (by `progressStep` metres) for this long is stuck.
constexpr double stuckSeconds = 3;
constexpr float progressStep = 0.2f;
// How far from a point the navigation mesh is looked for: across (the player) and up or down.
constexpr float playerReach = 1.0f;
constexpr float meshHeight = 3.0f;
// The view is on a point without an interaction when it is this close, in degrees.
constexpr float lookTolerance = 0.5f;
// The runner's own slack: a time this little before a frame's start counts as that start.
constexpr double runnerSlack = 5e-7;

struct Failure {
  std::string message;
};

float horizontal(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Forward is +Z and right +X: a yaw turns +Z towards +X.
float yawOf(const glm::vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }
// Down is a positive pitch, as the look counts it.
float pitchOf(const glm::vec3& v) { return glm::degrees(-std::atan2(v.y, std::hypot(v.x, v.z))); }
float wrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// A number with at most `places` decimals and no trailing zeros.
std::string decimal(double v, int places) {
  std::string text = fmt::format("{:.{}f}", v, places);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string point(const glm::vec3& p) {
  return "(" + decimal(p.x, 2) + ", " + decimal(p.y, 2) + ", " + decimal(p.z, 2) + ")";
}

std::string secondsText(double s) { return decimal(s, 2) + " s"; }

// The shortest time "at T" that an input script runs in `frame` (the first frame whose start is
// at or after T, within the runner's slack).
std::string timeOfFrame(long long frame, int fps) {
  const double start = static_cast<double>(frame - 1) / fps;
  const double previous = static_cast<double>(frame - 2) / fps;
  for (int places = 0; places <= 9; ++places) {
    const double scale = std::pow(10.0, places);
    const std::string text =
        decimal(std::floor((start + runnerSlack * 0.8) * scale) / scale, places);
    const double parsed = std::strtod(text.c_str(), nullptr);
    if (parsed <= start + runnerSlack && (frame == 1 || parsed > previous + runnerSlack))
      return text;
  }
  return fmt::format("{:.9f}", start);
}

class RoutePlayer {
 public:
  RoutePlayer(const Route& route, engine::Engine& engine, engine::platform::ScriptRunner& runner,
              const engine::log::Capture& log, const RecordOptions& options, Recording& out)
      : route_(route),
        engine_(engine),
        runner_(runner),
        log_(log),
        options_(options),
        out_(out),
        fps_(route.settings.fps) {}

  // Called before the devices take in a frame's input: the steps that are due give theirs.
  void frame() {
    frame_ = engine_.time().frame;
    steps();
    // The right stick stays where it was put: a frame that does not turn the view lets it go.
    if (gamepad() && lookStick_ != "0 0" && lastStickTurn_ != frame_ && state_ != State::Failed) {
      emit("stick right 0 0", false);
      lookStick_ = "0 0";
    }
  }

  void steps() {
    // The route starts once the first scene has loaded (during frame 1, after that frame's
    // input): before that there is nothing to see, and the input actions are not yet on.
    if (!engine_.activeScene()) return;
    while (state_ == State::Playing && frame_ >= resume_) {
      if (next_ == route_.steps.size()) {
        emit("quit");
        state_ = State::Ended;
        return;
      }
      const Step& s = route_.steps[next_];
      if (!begun_) {
        st_ = StepState{};
        st_.start = frame_;
        begun_ = true;
      }
      bool done = false;
      try {
        done = advance(s);
      } catch (const Failure& f) {
        fail(s, f.message);
        return;
      } catch (const std::exception& e) {
        fail(s, std::string("the recorder failed: ") + e.what());
        return;
      }
      if (!done) return;
      if (options_.progress)
        options_.progress(std::to_string(s.at.line) + ": " + s.line + ": done at " +
                          secondsText(now()) + " (frame " + std::to_string(frame_) + ")");
      ++next_;
      begun_ = false;
      // A step that gave input ends in the frame after its last key, button or release, so that
      // no two steps press in one frame.
      const long long last = std::max(lastInput_, release_);
      resume_ = last >= st_.start ? last + 1 : frame_;
    }
  }

  // After the run: a route that the game's own quit cut short fails.
  void finish() {
    if (state_ == State::Playing && next_ < route_.steps.size()) {
      const Step& s = route_.steps[next_];
      fail(s, "the game quit at " + secondsText(now()) + " (frame " + std::to_string(frame_) +
                  ") before this step was done");
    }
  }

 private:
  enum class State { Playing, Ended, Failed };

  // What a step keeps from frame to frame.
  struct StepState {
    long long start = 0;
    int phase = 0;
    bool walking = false;  // W (or the stick) held
    bool dashing = false;  // the dash key held
    float best = 1e30f;    // the shortest way left so far
    long long bestFrame = 0;
    long long lastTurn = -10;  // the frame of the last mouse movement
    int settled = 0;           // frames the view has held still on the point
    glm::vec2 pointer{0, 0};
  };

  bool gamepad() const { return route_.settings.gamepad; }

  double now() const { return static_cast<double>(frame_ - 1) / fps_; }
  double elapsed() const { return static_cast<double>(frame_ - st_.start) / fps_; }

  void emit(const std::string& command, bool input = true) {
    const std::string time = timeOfFrame(frame_, fps_);
    const std::string line = fmt::format("at {:<8} {}", time, command);
    std::vector<std::string> errors;
    engine::platform::InputScript parsed =
        engine::platform::InputScript::parse(line, "route", errors);
    if (!errors.empty() || parsed.commands().size() != 1)
      throw std::logic_error("the recorder wrote a line the input script refuses: " + line);
    commands_.push_back(parsed.commands().front());
    runner_.runCommand(commands_.back());
    out_.lines.push_back(line);
    // What a replay ends in: the running scene when its last line runs.
    out_.endScene = sceneName();
    if (!input) return;
    lastInput_ = frame_;
    const engine::platform::ScriptCommand& c = commands_.back();
    if (c.action == engine::platform::ScriptCommand::Action::Tap) release_ = frame_ + 1;
  }

  void fail(const Step& s, const std::string& message) {
    out_.failure = route_.file + ":" + std::to_string(s.at.line) + ":" +
                   std::to_string(s.at.column) + ": " + s.line + ": " + message + " (at " +
                   secondsText(now()) + ", frame " + std::to_string(frame_) + where() + ")";
    state_ = State::Failed;
    engine_.quit();
  }

  // "; the player is at (x, y, z) in the scene "NAME"" as far as it is known.
  std::string where() const {
    std::string text;
    if (const engine::Scene* scene = engine_.activeScene())
      text = "; the scene is \"" + scene->name() + "\"";
    if (const playermove* body = engine_.find<playermove>())
      text += ", the player at " + point(body->transform().position()) + " facing " +
              decimal(yawOf(body->transform().forward()), 0) + " degrees";
    return text;
  }

  // ---- scene objects ------------------------------------------------------------------------

  std::vector<engine::Scene*> scenes() const {
    std::vector<engine::Scene*> out;
    if (engine::Scene* active = engine_.activeScene()) out.push_back(active);
    out.push_back(&engine_.keptScene());
    return out;
  }

  // An object by path from a root, or by name (an active one first), inactive ones included.
  engine::SceneObject* lookUp(const std::string& name) const {
    if (name.find('/') != std::string::npos) {
      for (engine::Scene* scene : scenes())
        if (engine::SceneObject* o = scene->find(name)) return o;
      return nullptr;
    }
    engine::SceneObject* inactive = nullptr;
    for (engine::Scene* scene : scenes())
      for (const auto& o : scene->objects())
        if (o->name() == name) {
          if (o->activeInHierarchy()) return o.get();
          if (!inactive) inactive = o.get();
        }
    return inactive;
  }

  std::string sceneName() const {
    return engine_.activeScene() ? engine_.activeScene()->name() : std::string("(none yet)");
  }

  std::string missing(const std::string& name) const {
    std::vector<std::string> names;
    for (engine::Scene* scene : scenes())
      for (const auto& o : scene->objects())
        names.push_back(name.find('/') != std::string::npos ? o->path() : o->name());
    const std::string near = engine::reflect::nearestName(name, names);
    return "no scene object \"" + name + "\" in the scene \"" + sceneName() + "\"" +
           (near.empty() ? "" : " (did you mean \"" + near + "\"?)");
  }

  // The step's object, which must be there and active.
  engine::SceneObject& target(const Step& s) const {
    engine::SceneObject* o = lookUp(s.target);
    if (!o) throw Failure{missing(s.target)};
    if (!o->activeInHierarchy())
      throw Failure{"\"" + s.target + "\" is inactive" +
                    (o->activeSelf() ? " (an object above it is)" : "")};
    return *o;
  }

  // Where to aim at an object: the centre of its box, else its position.
  static glm::vec3 aimPoint(engine::SceneObject& o) {
    if (auto* box = o.getComponent<engine::physics::BoxCollider>(); box && !box->isTrigger)
      return o.transform().transformPoint(box->centre);
    return o.transform().position();
  }

  // ---- the steps ----------------------------------------------------------------------------

  bool advance(const Step& s) {
    switch (s.kind) {
      case Kind::Walk:
        return walk(s);
      case Kind::Look:
        return look(s, target(s));
      case Kind::Click:
        return click(s);
      case Kind::Tap:
        return tap(s);
      case Kind::Input:
        emit(s.command);
        return true;
      case Kind::Hold:
        return hold(s);
      case Kind::Wait:
        return frame_ >= st_.start + static_cast<long long>(std::ceil(s.seconds * fps_ - 1e-6));
      case Kind::WaitLog:
        return waitLog(s);
      case Kind::WaitObject:
        return waitObject(s);
      case Kind::WaitScene:
        return waitScene(s);
      case Kind::Screenshot:
        emit("screenshot " + s.target, false);
        return true;
      case Kind::ExpectLog:
        if (!findLog(s.target))
          throw Failure{"the log has no line " + route::quoted(s.target) + " since " +
                        (out_.expected.empty()
                             ? std::string("the start")
                             : "the line " + route::quoted(out_.expected.back()))};
        return true;
    }
    return true;
  }

  void limitCheck(const Step& s, double fallback, const std::string& what) const {
    const double limit = s.limit > 0 ? s.limit : fallback;
    if (elapsed() > limit) throw Failure{what + " in " + secondsText(limit)};
  }

  // The look's mouse movement that turns the view by `yaw` and `pitch` degrees this frame, as
  // fast as a player's hand goes at most. False when the look is off or time stands still.
  bool turn(float yaw, float pitch) {
    const player* look = engine_.find<player>();
    const double dt = engine_.time().delta;
    if (!look || dt <= 0 || look->senifitas == 0) return false;
    const float most = maxTurnRate / static_cast<float>(fps_);
    yaw = std::clamp(yaw, -most, most);
    pitch = std::clamp(pitch, -most, most);
    const double step = look->senifitas * dt;
    if (gamepad()) {
      // The right stick turns the view by its tilt times the sensitivity a second: at most a
      // full tilt a frame.
      const std::string x = decimal(std::clamp(yaw / step, -1.0, 1.0), 3);
      const std::string y = decimal(std::clamp(-pitch / step, -1.0, 1.0), 3);
      if (x == "0" && y == "0") return false;
      const std::string tilt = x + " " + y;
      if (tilt != lookStick_) emit("stick right " + tilt);
      lookStick_ = tilt;
      lastStickTurn_ = frame_;
      st_.lastTurn = frame_;
      return true;
    }
    const std::string dx = decimal(yaw / step, 3), dy = decimal(-pitch / step, 3);
    if (dx == "0" && dy == "0") return false;
    emit("mouse move " + dx + " " + dy);
    st_.lastTurn = frame_;
    return true;
  }

  void setWalking(const Step& s, bool on) {
    const bool stick = s.stick || gamepad();
    if (on != st_.walking) {
      emit(stick ? (on ? "stick 0 1" : "stick 0 0") : (on ? "key w down" : "key w up"));
      st_.walking = on;
    }
    const bool dash = on && s.run;
    if (dash != st_.dashing) {
      if (gamepad())
        emit(dash ? "pad leftshoulder down" : "pad leftshoulder up");
      else
        emit(dash ? "key leftshift down" : "key leftshift up");
      st_.dashing = dash;
    }
  }

  bool walk(const Step& s) {
    if (!engine_.activeScene()) return false;
    engine::SceneObject& goalObject = target(s);
    playermove* body = engine_.find<playermove>();
    if (!body)
      throw Failure{"no player walks in the scene \"" + sceneName() + "\" (no active playermove)"};
    const float within = static_cast<float>(s.within > 0 ? s.within : defaultWithin);
    const glm::vec3 at = body->transform().position();
    const glm::vec3 goal = goalObject.transform().position();
    if (horizontal(at, goal) <= within) {
      setWalking(s, false);
      return true;
    }
    limitCheck(s, defaultWalkLimit,
               "did not come within " + decimal(within, 2) + " m of \"" + s.target + "\" (" +
                   decimal(horizontal(at, goal), 2) + " m away)");

    auto* nav = engine_.service<engine::nav::NavService>();
    if (!nav || !nav->hasMesh())
      throw Failure{"the scene \"" + sceneName() + "\" has no navigation mesh to find the way on"};
    glm::vec3 from, to;
    if (!nav->nearestPoint(at, playerReach, meshHeight, from))
      throw Failure{"the player stands off the navigation mesh"};
    if (!nav->nearestPoint(goal, within, meshHeight, to))
      throw Failure{"\"" + s.target + "\" at " + point(goal) + " lies more than " +
                    decimal(within, 2) +
                    " m from the navigation mesh: no place to stand within reach of it (a larger "
                    "\"within\" or a marker beside it helps)"};
    std::vector<glm::vec3> corners;
    if (!nav->findPath(from, to, 0.1f, 0.5f, corners))
      throw Failure{"no way over the navigation mesh leads to \"" + s.target + "\" at " +
                    point(goal)};

    float left = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
      left += horizontal(i == 1 ? at : corners[i - 1], corners[i]);
    if (left < st_.best - progressStep) {
      st_.best = left;
      st_.bestFrame = frame_;
    } else if (static_cast<double>(frame_ - st_.bestFrame) / fps_ > stuckSeconds) {
      throw Failure{"stuck: for " + secondsText(stuckSeconds) + " the player came no nearer to \"" +
                    s.target + "\" (" + decimal(left, 2) + " m of the way left" +
                    (body->gabisagerak ? "; the player may not move now" : "") + ")"};
    }

    glm::vec3 ahead = corners.back();
    for (std::size_t i = 1; i < corners.size(); ++i)
      if (horizontal(at, corners[i]) > cornerReach) {
        ahead = corners[i];
        break;
      }
    const float off = wrapDegrees(yawOf(ahead - at) - yawOf(body->transform().forward()));
    if (std::fabs(off) > walkAim) turn(off, 0);
    setWalking(s, std::fabs(off) < walkCone);
    return false;
  }

  // Turns the view onto the object; true once the crosshair is on it (for an object the player
  // can act on: once the interaction ray finds it, with the view held still for a frame).
  bool look(const Step& s, engine::SceneObject& object) {
    const player* view = engine_.find<player>();
    if (!view)
      throw Failure{"no player look in the scene \"" + sceneName() + "\" (no active player)"};
    const engine::Transform& camera = view->transform();
    const glm::vec3 to = aimPoint(object) - camera.position();
    if (glm::length(to) < 1e-3f) throw Failure{"the view stands inside \"" + s.target + "\""};
    const glm::vec3 forward = camera.forward();
    const float yaw = wrapDegrees(yawOf(to) - yawOf(forward));
    const float pitch = pitchOf(to) - pitchOf(forward);
    const bool close = std::fabs(yaw) < lookTolerance && std::fabs(pitch) < lookTolerance;

    const interak* thing = object.getComponent<interak>();
    const playerInterak* ray = engine_.find<playerInterak>();
    const bool still = st_.lastTurn < frame_ - 1;
    if (thing && ray) {
      if (ray->aimed() == thing && still) return true;
    } else if (close) {
      return true;
    }
    limitCheck(s, defaultLookLimit,
               "the view did not come onto \"" + s.target + "\"" +
                   (view->enabled() ? "" : " (the player's look is switched off)"));
    if (!turn(yaw, pitch) && still && ++st_.settled > 3) {
      const interak* found = ray ? ray->aimed() : nullptr;
      throw Failure{"the crosshair is on \"" + s.target + "\" " + decimal(glm::length(to), 2) +
                    " m away, but the interaction ray finds " +
                    (found ? "\"" + found->object().path() + "\"" : std::string("nothing")) +
                    " there: it is out of reach or something stands between"};
    }
    return false;
  }

  // The screen point at the middle of a user-interface element, checked to be what a pointer
  // there meets first.
  glm::vec2 elementPoint(const Step& s, engine::SceneObject& element) const {
    const auto* rect = element.getComponent<engine::ui::Rectangle>();
    const glm::vec2 p = rect->screenRect().center();
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::raycastAll(engine_, p, hits);
    if (hits.empty())
      throw Failure{"nothing that takes a pointer lies at the middle of \"" + s.target + "\" (" +
                    decimal(p.x, 1) + ", " + decimal(p.y, 1) + ")"};
    engine::SceneObject* top = hits.front().object;
    for (engine::Transform* t = &top->transform(); t; t = t->parent())
      if (&t->object() == &element) return p;
    throw Failure{"\"" + top->path() + "\" lies over \"" + s.target + "\" at (" + decimal(p.x, 1) +
                  ", " + decimal(p.y, 1) + ")"};
  }

  bool click(const Step& s) {
    const std::string button = s.right ? "right" : "left";
    // With the gamepad, the right trigger is the primary pointer's button.
    const std::string press =
        gamepad() ? std::string("pad righttrigger tap") : "mouse " + button + " click";
    if (s.target.empty()) {
      emit(press);
      return true;
    }
    if (!engine_.activeScene()) return false;
    engine::SceneObject& object = target(s);
    if (object.getComponent<engine::ui::Rectangle>()) {
      if (gamepad())
        throw Failure{"\"" + s.target +
                      "\" is a user-interface element: with the gamepad it is reached with the "
                      "d-pad and pressed with the south button (pad dpdown tap, pad a tap)"};
      const glm::vec2 p = elementPoint(s, object);
      emit("mouse at " + decimal(p.x, 1) + " " + decimal(p.y, 1));
      emit("mouse " + button + " click");
      return true;
    }
    if (st_.phase == 0 && !look(s, object)) return false;
    st_.phase = 1;
    emit(press);
    return true;
  }

  bool tap(const Step& s) {
    if (!engine_.activeScene()) return false;
    if (st_.phase == 1) {
      emit("touch 1 up " + decimal(st_.pointer.x, 1) + " " + decimal(st_.pointer.y, 1));
      return true;
    }
    engine::SceneObject& element = target(s);
    if (!element.getComponent<engine::ui::Rectangle>())
      throw Failure{"\"" + s.target + "\" is no user-interface element (it has no Rectangle)"};
    st_.pointer = elementPoint(s, element);
    emit("touch 1 down " + decimal(st_.pointer.x, 1) + " " + decimal(st_.pointer.y, 1));
    st_.phase = 1;
    return false;
  }

  bool hold(const Step& s) {
    const std::string device = gamepad() ? "pad " : "key ";
    if (st_.phase == 0) {
      emit(device + s.command + " down");
      st_.phase = 1;
    }
    if (frame_ < st_.start + static_cast<long long>(std::llround(s.seconds * fps_))) return false;
    emit(device + s.command + " up");
    return true;
  }

  // Finds `text` among the log lines since the last one found; the found line becomes the last.
  bool findLog(const std::string& text) {
    const auto& entries = log_.entries();
    for (std::size_t i = cursor_; i < entries.size(); ++i)
      if (entries[i].message == text) {
        cursor_ = i + 1;
        out_.expected.push_back(text);
        return true;
      }
    return false;
  }

  bool waitLog(const Step& s) {
    if (findLog(s.target)) return true;
    limitCheck(s, defaultWaitLimit, "the log line " + route::quoted(s.target) + " did not come");
    return false;
  }

  bool waitObject(const Step& s) {
    if (!engine_.activeScene()) return false;
    engine::SceneObject* o = lookUp(s.target);
    if (st_.phase == 0) {
      if (!o) throw Failure{missing(s.target)};
      st_.phase = 1;
    }
    const bool active = o && o->activeInHierarchy();
    if (active == s.active) return true;
    limitCheck(s, defaultWaitLimit,
               "\"" + s.target + "\" did not become " + (s.active ? "active" : "inactive"));
    return false;
  }

  bool waitScene(const Step& s) {
    if (st_.phase == 0) {
      const std::vector<std::string> known = engine_.resources().list("scenes");
      if (std::find(known.begin(), known.end(), s.target) == known.end()) {
        const std::string near = engine::reflect::nearestName(s.target, known);
        throw Failure{"the resource folder has no scene \"" + s.target + "\"" +
                      (near.empty() ? "" : " (did you mean \"" + near + "\"?)")};
      }
      st_.phase = 1;
    }
    if (engine_.activeScene() && engine_.activeScene()->name() == s.target) return true;
    limitCheck(s, defaultWaitLimit, "the scene \"" + s.target + "\" did not load");
    return false;
  }

  const Route& route_;
  engine::Engine& engine_;
  engine::platform::ScriptRunner& runner_;
  const engine::log::Capture& log_;
  const RecordOptions& options_;
  Recording& out_;
  const int fps_;

  State state_ = State::Playing;
  long long frame_ = 0;
  std::size_t next_ = 0;
  bool begun_ = false;
  StepState st_;
  long long resume_ = 0;
  long long lastInput_ = -1;
  long long release_ = -1;
  std::size_t cursor_ = 0;  // the log lines before it have been looked through
  // Gamepad routes: the right stick's tilt as last given, and the frame it last turned the view.
  std::string lookStick_ = "0 0";
  long long lastStickTurn_ = -1;
  // The commands given so far: the runner keeps pointers to taps and clicks until it releases.
  std::deque<engine::platform::ScriptCommand> commands_;
};

}  // namespace

Recording record(const Route& route, const RecordOptions& options) {
  Recording out;
  const RunSettings& run = route.settings;
  engine::log::Capture log;

  chooseLaunchLanguage(run.language);
  engine::EngineOptions engineOptions;
  engineOptions.resources = options.resources;
  engineOptions.settingsPath = options.settings;
  engineOptions.seed = run.seed;

  // As the executable runs a script headless: the same services, driver and screenshots.
  engine::data::SceneFiles sceneFiles;
  engine::Engine engine(engineOptions);
  engine.setSceneSource(&sceneFiles);
  attachServices(engine, {static_cast<float>(run.width), static_cast<float>(run.height)},
                 /*headless=*/true);
  engine::platform::RunLimits limits;
  limits.fps = run.fps;
  engine::platform::HeadlessDriver driver(engine, limits);
  engine::platform::WindowScreenshots screenshots(engine);
  driver.play(engine::platform::InputScript());
  if (options.screenshots)
    driver.runner()->screenshot([&screenshots](const std::string& path, std::string& error) {
      return screenshots.take(path, error);
    });
  else
    driver.runner()->screenshot([](const std::string&, std::string&) { return true; });

  RoutePlayer player(route, engine, *driver.runner(), log, options, out);
  engine::Lifetime lifetime;
  engine.service<engine::input::Devices>()->beforeUpdate.add([&player] { player.frame(); },
                                                             &lifetime);

  const int status = driver.run(run.scene);
  out.frames = driver.framesRun();
  if (status != engine::platform::exitOk) {
    out.failure = route.file + ": the first scene \"" + run.scene + "\" cannot be loaded" +
                  (engine.lastLoadError().empty() ? "" : ": " + engine.lastLoadError());
  } else {
    player.finish();
  }
  out.log = log.entries();
  return out;
}

}  // namespace lamplight::route

/*
 * Turns binding text into what an action reads, and decides which bindings a mask selects. A
 * composite is made by composite() and then filled by addPart(), once per part; after that its
 * value is worked out afresh on each read, with nothing kept between frames. Text that cannot be
 * used throws std::invalid_argument.
 */
#include "engine/input/action_binding.h"

#include <algorithm>
#include <charconv>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/control_path.h"
#include "engine/input/devices.h"
#include "engine/input/name_match.h"

namespace engine::input {
namespace {

using detail::equalsIgnoringCase;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Empty pieces are kept and each is trimmed: "a; ;b" gives "a", "" and "b". The pieces are views,
// so the characters behind `s` must outlive them.
std::vector<std::string_view> split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  while (true) {
    auto at = s.find(by);
    out.push_back(trim(s.substr(0, at)));
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  return out;
}

float parseNumber(std::string_view text, std::string_view what) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up, so "0.8s" is refused although 0.8 parses. Written as !(v >=
  // 0), the test also refuses NaN, which v < 0 would let through.
  if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0))
    throw std::invalid_argument("interaction parameter " + std::string(what) + " has no valid value \"" +
                                std::string(text) + "\" (a number of 0 or more)");
  return v;
}

}  // namespace

Interaction Interaction::parse(std::string_view text) {
  Interaction out;
  text = trim(text);
  if (text.empty()) return out;
  auto open = text.find('(');
  std::string_view name = trim(text.substr(0, open));
  if (name.find(',') != std::string_view::npos || name.find(';') != std::string_view::npos)
    throw std::invalid_argument("interactions \"" + std::string(text) + "\": a binding takes one interaction");
  if (!equalsIgnoringCase(name, "Hold"))
    throw std::invalid_argument("unknown interaction \"" + std::string(name) + "\" (known: Hold)");
  out.kind = Kind::Hold;
  if (open == std::string_view::npos) return out;
  if (text.back() != ')')
    throw std::invalid_argument("interactions \"" + std::string(text) + "\": missing \")\"");
  // Drops both parentheses: in "Hold(duration=0.8)" `open` is 4 and the size 18, which leaves the
  // 12 characters "duration=0.8".
  std::string_view params = trim(text.substr(open + 1, text.size() - open - 2));
  if (params.empty()) return out;
  // A parameter left out keeps its default, and one given twice keeps the last value. A trailing
  // comma leaves an empty piece, which has no '=' and throws.
  for (std::string_view param : split(params, ',')) {
    auto eq = param.find('=');
    if (eq == std::string_view::npos)
      throw std::invalid_argument("interaction parameter \"" + std::string(param) + "\" is not name=value");
    std::string_view key = trim(param.substr(0, eq));
    std::string_view value = trim(param.substr(eq + 1));
    if (equalsIgnoringCase(key, "duration")) {
      out.duration = parseNumber(value, key);
    } else if (equalsIgnoringCase(key, "pressPoint")) {
      out.pressPoint = parseNumber(value, key);
    } else {
      throw std::invalid_argument("Hold has no parameter \"" + std::string(key) + "\" (known: duration, pressPoint)");
    }
  }
  return out;
}

bool InputBinding::matches(const InputBinding& binding) const {
  if (!path.empty()) {
    auto mine = resolveControl(path);
    auto theirs = resolveControl(binding.path);
    // Compares controls when both paths resolve, and the text without case when either does not,
    // so a path that names no control can still match.
    if (mine && theirs ? !(*mine == *theirs) : !equalsIgnoringCase(path, binding.path)) return false;
  }
  if (!id.empty() && id != binding.id) return false;
  if (!action.empty() && !equalsIgnoringCase(action, binding.action)) return false;
  if (!name.empty() && !equalsIgnoringCase(name, binding.name)) return false;
  // One shared group is enough: the mask "A;B" matches a binding in "B;C". Empty pieces are
  // skipped on both sides, so a stray ';' never counts as a shared group.
  if (!groups.empty()) {
    bool any = false;
    for (auto want : split(groups, ';')) {
      if (want.empty()) continue;
      for (auto have : split(binding.groups, ';'))
        if (!have.empty() && equalsIgnoringCase(want, have)) any = true;
    }
    if (!any) return false;
  }
  return true;
}

// A part's index in this list is its slot, so the order must agree with the `directions` table in
// vector().
const std::vector<std::string>& BoundControl::partNames(std::string_view kind) {
  static const std::vector<std::string> vector2 = {"up", "down", "left", "right"};
  if (equalsIgnoringCase(kind, "2DVector")) return vector2;
  throw std::invalid_argument("unknown composite \"" + std::string(kind) + "\" (known: 2DVector)");
}

BoundControl BoundControl::composite(std::string_view kind) {
  partNames(kind);
  BoundControl c;
  c.kind_ = "2DVector";
  return c;
}

// Every check comes before the push, so a refused part leaves the composite unchanged. Parts may
// be added in any order, since the slot follows from the name.
void BoundControl::addPart(const InputBinding& binding, const Control& control) {
  if (!isComposite()) throw std::invalid_argument("a part belongs to a composite binding");
  const auto& names = partNames(kind_);
  int slot = -1;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (equalsIgnoringCase(binding.name, names[i])) slot = static_cast<int>(i);
  if (slot < 0) {
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
    throw std::invalid_argument("a " + kind_ + " composite has no part \"" + binding.name + "\" (known: " + known +
                                ")");
  }
  if (std::any_of(parts_.begin(), parts_.end(), [slot](const Part& p) { return p.slot == slot; }))
    throw std::invalid_argument("the part \"" + names[slot] + "\" is given twice");
  if (control.kind != ControlKind::Button)
    throw std::invalid_argument("the part \"" + names[slot] + "\" reads a button, and " + control.path() +
                                " is a two-axis control");
  parts_.push_back(Part{slot, control, binding});
}

std::string BoundControl::path() const {
  if (single_) return single_->path();
  const auto& names = partNames(kind_);
  std::string out = kind_ + "(";
  bool first = true;
  // Goes by slot, not by the order of adding, so the same parts give the same text; parts not
  // given are left out.
  for (std::size_t slot = 0; slot < names.size(); ++slot)
    for (const Part& p : parts_)
      if (p.slot == static_cast<int>(slot)) {
        out += (first ? "" : ", ") + names[slot] + "=" + p.control.path();
        first = false;
      }
  return out + ")";
}

bool BoundControl::usesOnly(const std::vector<DeviceKind>& devices) const {
  auto allowed = [&](DeviceKind d) { return std::find(devices.begin(), devices.end(), d) != devices.end(); };
  if (single_) return allowed(single_->device);
  return std::all_of(parts_.begin(), parts_.end(), [&](const Part& p) { return allowed(p.control.device); });
}

// A mask that matches a single part selects the whole composite, including its other parts.
bool BoundControl::selectedBy(const InputBinding& mask, const InputBinding& head) const {
  if (mask.matches(head)) return true;
  return std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) { return mask.matches(p.binding); });
}

const ButtonState* BoundControl::button(const Devices& devices) const {
  return single_ ? single_->button(devices) : nullptr;
}

glm::vec2 BoundControl::vector(const Devices& devices) const {
  if (single_) return single_->vector(devices);
  glm::vec2 v{0, 0};
  static constexpr glm::vec2 directions[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // up, down, left, right
  for (const Part& p : parts_) v += directions[p.slot] * p.control.actuation(devices);
  const float length = glm::length(v);
  // Up and right sum to (1, 1), length about 1.41, and become about (0.71, 0.71). A zero vector
  // fails the test, so there is no division by zero.
  return length > 1 ? v / length : v;
}

float BoundControl::actuation(const Devices& devices) const {
  if (single_) return single_->actuation(devices);
  return glm::length(vector(devices));
}

}  // namespace engine::input

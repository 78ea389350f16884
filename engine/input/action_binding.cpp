#include "engine/input/action_binding.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/control_path.h"
#include "engine/input/name_match.h"

namespace engine::input {
namespace {

using detail::equalsIgnoringCase;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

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
  std::string_view params = trim(text.substr(open + 1, text.size() - open - 2));
  if (params.empty()) return out;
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
    if (mine && theirs ? !(*mine == *theirs) : !equalsIgnoringCase(path, binding.path)) return false;
  }
  if (!id.empty() && id != binding.id) return false;
  if (!action.empty() && !equalsIgnoringCase(action, binding.action)) return false;
  if (!name.empty() && !equalsIgnoringCase(name, binding.name)) return false;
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

}  // namespace engine::input

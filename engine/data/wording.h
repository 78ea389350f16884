// Small helpers for the wording of load problems (internal to engine/data).
#pragma once

#include <string>
#include <vector>

#include "engine/data/json_value.h"

namespace engine::data::wording {

// A name in double quotes, escaped as JSON writes it, so odd names stay readable on one line.
inline std::string quote(const std::string& s) {
  return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

inline std::string joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

// "; did you mean \"NAME\"?" for the nearest candidate, or "" when none is close.
inline std::string hint(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string near = reflect::nearestName(name, candidates);
  return near.empty() ? std::string() : "; did you mean " + quote(near) + "?";
}

}  // namespace engine::data::wording

// A component that records the by-name messages that reach it (the target of rewards).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/value.h"

namespace publishertest {

class Probe : public engine::Behaviour {
 public:
  std::vector<std::string> heard;
  void Take(std::string text) { heard.push_back("Take " + text); }
  void TakeAny(engine::reflect::Value value) {
    heard.push_back(value.missing() ? "TakeAny missing" : "TakeAny " + value.toString());
  }
  void Ping() { heard.push_back("Ping"); }
};

}  // namespace publishertest

// Keeps one copy of its scene object across scene loads, however often its scene is loaded.
//
// On creation the name of the object's scene goes into `scenes`: the first DDOL object to wake
// in a scene of a given name is kept across scene loads; every later one from a scene of that
// name (a reload, or a second DDOL object in the same scene) is destroyed as it wakes, and the
// components after it on its object and below never start. `scenes` only grows: a kept object
// destroyed by other means is not replaced when its scene loads again.
#pragma once

#include <set>
#include <string>

#include "engine/core/component.h"

class DDOL : public engine::Behaviour {
 public:
  // The scene names seen so far (compared byte for byte), for the whole run.
  static const std::set<std::string, std::less<>>& Scenes() { return scenes; }

 protected:
  void onCreate() override;

 private:
  static std::set<std::string, std::less<>> scenes;
};

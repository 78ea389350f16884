// One request that the game made of the advertising SDK, as the desktop stand-in records it.
#pragma once

#include <string>

#include "engine/reflect/registry.h"

namespace engine::ads {

enum class AdKind {
  Interstitial = 0,   // interstitial advertisement, first kind
  Interstitial2 = 1,  // interstitial advertisement, second kind
  Box = 2,            // the box advertisement
  OpenReward = 3,     // the open-reward advertisement
  RewardVideo = 4,    // a rewarded video; its first argument is the reward's id
  Toast = 5,          // a toast: the text, the seconds, the background ("" for the default)
  Platform = 6,       // the current sales platform was set: its name, or its number
  Reinitialise = 7,   // the ad component initialised itself again: the platform it took
};
const char* adKindName(AdKind kind);  // "Interstitial", "Interstitial2", ...

struct AdRequest {
  AdKind kind = AdKind::Interstitial;
  // The argument list, each element in its textual form (texts as they are).
  reflect::List<std::string> arguments;
  // False when the caller passed no list at all (the open reward may be asked so).
  bool hasList = true;
  // The frame in which it was asked (0 before the first frame).
  int frame = 0;

  // "Interstitial2 []", "RewardVideo [\"8750056446329\"]", "OpenReward (no list)".
  std::string describe() const;
};

}  // namespace engine::ads

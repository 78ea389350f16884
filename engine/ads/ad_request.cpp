/*
 * Turns a recorded request into readable text and, during static initialisation, registers AdKind
 * and AdRequest with the reflection registry so that their names and fields can be looked up.
 */
#include "engine/ads/ad_request.h"

namespace engine::ads {

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Interstitial2: return "Interstitial2";
    case AdKind::Box: return "Box";
    case AdKind::OpenReward: return "OpenReward";
    case AdKind::RewardVideo: return "RewardVideo";
    case AdKind::Toast: return "Toast";
    case AdKind::Platform: return "Platform";
    case AdKind::Reinitialise: return "Reinitialise";
  }
  // Reached only by a value outside the enumerators, such as 8 cast to AdKind.
  return "?";
}

std::string AdRequest::describe() const {
  std::string out = adKindName(kind);
  if (!hasList) return out + " (no list)";
  out += " [";
  // Only elements after the first get a comma in front, so the arguments a and b give ["a", "b"]
  // and an empty list gives [].
  for (std::size_t i = 0; i < arguments.size(); ++i)
    out += (i ? ", \"" : "\"") + arguments[i] + "\"";
  return out + "]";
}

namespace {
// A new kind needs its name both here and in the switch of adKindName(), which share no table.
const bool registered = [] {
  reflect::Enum<AdKind>("AdKind")
      .module("engine")
      .value("Interstitial", AdKind::Interstitial)
      .value("Interstitial2", AdKind::Interstitial2)
      .value("Box", AdKind::Box)
      .value("OpenReward", AdKind::OpenReward)
      .value("RewardVideo", AdKind::RewardVideo)
      .value("Toast", AdKind::Toast)
      .value("Platform", AdKind::Platform)
      .value("Reinitialise", AdKind::Reinitialise);
  reflect::Class<AdRequest>("AdRequest")
      .module("engine")
      .valueType()
      .field("kind", &AdRequest::kind)
      .field("arguments", &AdRequest::arguments)
      .field("hasList", &AdRequest::hasList)
      .field("frame", &AdRequest::frame);
  return true;
}();
}  // namespace

}  // namespace engine::ads

#include "engine/ads/ad_sdk.h"

#include "engine/ads/stand_in_sdk.h"
#include "engine/core/engine.h"

namespace engine::ads {
namespace {

// The engine service that owns the SDK.
struct Installed {
  std::unique_ptr<AdSdk> sdk;
};

}  // namespace

AdSdk* installed(const Engine& engine) {
  Installed* slot = engine.service<Installed>();
  return slot ? slot->sdk.get() : nullptr;
}

bool attach(Engine& engine, std::unique_ptr<AdSdk> sdk) {
  if (!sdk || installed(engine)) return false;
  engine.addService<Installed>().sdk = std::move(sdk);
  return true;
}

AdSdk& sdk(Engine& engine) {
  if (AdSdk* present = installed(engine)) return *present;
  // The pointer moves into the service here, so the SDK is fetched again below; attach() can't
  // refuse, as installed() has just returned nullptr.
  attach(engine, std::make_unique<StandInSdk>(engine));
  return *installed(engine);
}

}  // namespace engine::ads

/*
 * Passes requests for advertisements and toasts to the running engine's SDK and builds the
 * rich-text markup for log lines. The direct requests go through Sdk, which drops them with a
 * logged error when no engine runs. ShowReward takes another path: it hands AdEventManager an
 * action that looks up its target by name only when the grant arrives. The registration at the end
 * exposes the advertisement requests by name, with wrappers for those that take an argument list.
 */
#include "publisher/AdUtils.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/registry.h"
#include "publisher/AdEventManager.h"
#include "publisher/ObsoleteAttribute.h"

namespace {

// The low 8 bits of a channel times 255, cut toward zero. fmod keeps them exact for any finite
// product (large floats are whole numbers), where a cast to an integer would overflow.
int channelByte(float channel) {
  const float product = std::trunc(channel * 255.0f);
  // Infinity and NaN end here: fmod of an infinity is NaN, and converting NaN to int is undefined.
  if (!std::isfinite(product)) return 0;
  double low = std::fmod(static_cast<double>(product), 256.0);
  // fmod keeps the sign of its first operand, so a negative result lies above -256 and one
  // addition brings it into range. A channel of -0.5 gives -127.5, cut to -127, then 129, written
  // "81".
  if (low < 0) low += 256.0;
  return static_cast<int>(low);
}

// What a reward's argument is at its grant: a scene object or component is held by handle, so
// that one destroyed meanwhile reads as missing instead of dangling.
class HeldArgument {
 public:
  // At most one handle is set, the scene object being tried first. For a plain value both stay
  // unset and `value_` alone is used.
  explicit HeldArgument(engine::reflect::Value value) : value_(std::move(value)) {
    if (auto* o = value_.as<engine::SceneObject>())
      object_ = o;
    else if (auto* c = value_.as<engine::Component>())
      component_ = c;
  }
  engine::reflect::Value get() const {
    // The optional tells "was never an object" from "was an object, now destroyed": a set optional
    // whose handle reads null yields a null reference and does not fall back to the old pointer in
    // `value_`.
    if (object_.has_value()) return engine::reflect::Value::ref(object_->get());
    if (component_.has_value()) return engine::reflect::Value::ref(component_->get());
    return value_;
  }

 private:
  engine::reflect::Value value_;
  std::optional<engine::Handle<engine::SceneObject>> object_;
  std::optional<engine::Handle<engine::Component>> component_;
};

}  // namespace

const std::array<std::string, 16> AdUtils::Hex = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                  "8", "9", "A", "B", "C", "D", "E", "F"};

std::string AdUtils::SetColor(const std::string& s, const engine::Color& color) {
  return "<color=#" + ToHexString(color) + ">" + s + "</color>";
}

std::string AdUtils::SetSize(const std::string& s, int size) {
  return fmt::format("<size={0}>{1}</size>", size, s);
}

std::string AdUtils::ToHexString(const engine::Color& color) {
  std::string out;
  out.reserve(8);
  for (float channel : {color.r, color.g, color.b, color.a}) {
    const int v = channelByte(channel);
    // High four bits first, then the low four: 126 is 7 * 16 + 14, so it becomes "7E". The four
    // channels together fill the eight characters reserved above.
    out += Hex[(v >> 4) & 0xF];
    out += Hex[v & 0xF];
  }
  return out;
}

// The engine is looked up for each request, so no SDK pointer is kept from one engine to the next.
// `request` serves only to name the operation in the error.
engine::ads::AdSdk* AdUtils::Sdk(const char* request) {
  engine::Engine* e = engine::Engine::current();
  if (!e) {
    engine::log::error(std::string("AdUtils.") + request + ": no engine is running; nothing is asked");
    return nullptr;
  }
  return &engine::ads::sdk(*e);
}

void AdUtils::Notify(const std::string& s, float seconds) {
  if (auto* sdk = Sdk("Notify")) sdk->toast(s, seconds, std::nullopt);
}

void AdUtils::Notify(const std::string& s, const engine::Color& bgColor, float seconds) {
  if (auto* sdk = Sdk("Notify")) sdk->toast(s, seconds, bgColor);
}

void AdUtils::ShowWhiteAd() {
  if (auto* sdk = Sdk("ShowWhiteAd")) sdk->showInterstitial({});
}

void AdUtils::ShowBlackAd() {
  if (auto* sdk = Sdk("ShowBlackAd")) sdk->showInterstitial2({});
}

void AdUtils::ShowBox() {
  if (auto* sdk = Sdk("ShowBox")) sdk->showBox({});
}

void AdUtils::ShowReward(const std::string& name, const std::string& method,
                         engine::reflect::Value args) {
  // A std::function may be copied; the shared pointer lets all copies of the action use one held
  // argument.
  auto held = std::make_shared<HeldArgument>(std::move(args));
  // Name and method are captured by value because the caller's strings may be gone by the time the
  // grant comes.
  AdEvent::AdEventManager::PostReward([name, method, held] {
    engine::Engine* e = engine::Engine::current();
    // The search happens at the grant, so an object created after the request can receive the
    // reward, and one destroyed since is simply not found.
    engine::SceneObject* target = e ? e->findObject(name) : nullptr;
    if (!target) {
      engine::log::warning("reward for \"" + name + "\"." + method +
                           ": no active scene object of that name; nothing is delivered");
      return;
    }
    const engine::reflect::Value argument = held->get();
    // A count of zero means that no component handled the message, which is logged since the
    // player's reward would otherwise vanish silently.
    if (target->sendMessage(method, &argument) == 0)
      engine::log::warning("reward for \"" + name + "\"." + method +
                           ": no component of it ran that operation");
  });
}

void AdUtils::EmptyReward(std::optional<Arguments> args) {
  auto* sdk = Sdk("EmptyReward");
  if (!sdk) return;
  // Absent and empty are treated alike, so the SDK gets at least one argument from here.
  if (!args || args->empty()) {
    sdk->showRewardVideo({engine::reflect::Value::of(std::string())});
    return;
  }
  sdk->showRewardVideo(*args);
}

void AdUtils::ShowOpenReward(std::optional<Arguments> args) {
  if (auto* sdk = Sdk("ShowOpenReward")) sdk->showOpenReward(args);
}

void AdUtils::ShowInterstitialAd() { ShowWhiteAd(); }
void AdUtils::ShowInterstitialAd2() { ShowBlackAd(); }
void AdUtils::BaoXiang() { ShowBox(); }
void AdUtils::BaoXiangReward(std::optional<Arguments> args) { EmptyReward(std::move(args)); }

namespace {

// The argument-list operations as the member model calls them: with a list of any values.
void emptyRewardWith(engine::reflect::List<engine::reflect::Value> args) {
  // The list is always present in a call by name, so an empty one reaches EmptyReward as a set but
  // empty optional, which its empty check covers.
  AdUtils::EmptyReward(AdUtils::Arguments(args.begin(), args.end()));
}
void openRewardWith(engine::reflect::List<engine::reflect::Value> args) {
  // ShowOpenReward does not fold the two cases together: called by name with no values it passes
  // on an empty list, not an absent one.
  AdUtils::ShowOpenReward(AdUtils::Arguments(args.begin(), args.end()));
}

const bool registered = [] {
  auto obsolete = std::make_shared<ObsoleteAttribute>();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  engine::reflect::Class<AdUtils>("AdUtils")
      .staticMethod("ShowWhiteAd", &AdUtils::ShowWhiteAd)
      .staticMethod("ShowBlackAd", &AdUtils::ShowBlackAd)
      .staticMethod("ShowBox", &AdUtils::ShowBox)
      .staticMethod("EmptyReward", &emptyRewardWith)
      .staticMethod("ShowOpenReward", &openRewardWith)
      .staticMethod("ShowInterstitialAd", &AdUtils::ShowInterstitialAd)
      .mark(obsolete)
      .staticMethod("ShowInterstitialAd2", &AdUtils::ShowInterstitialAd2)
      .mark(obsolete)
      .staticMethod("BaoXiang", &AdUtils::BaoXiang)
      .mark(obsolete)
      .staticMethod("BaoXiangReward", +[](engine::reflect::List<engine::reflect::Value> args) {
        AdUtils::BaoXiangReward(AdUtils::Arguments(args.begin(), args.end()));
      })
      .mark(obsolete);
#pragma GCC diagnostic pop
  return true;
}();

}  // namespace

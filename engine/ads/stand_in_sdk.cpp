/*
 * Records and logs each request, and turns some of them into timed cards and toasts. Requests only
 * append to the record and to two bounded queues; update(), which the engine runs at its
 * simulation stage, ends what has run out, brings up the next waiting item and then refreshes the
 * view. Both closeCard() and update() end cards through endCard(), but only update() reports a
 * video as watched, which sends its reward id to the receiver.
 */
#include "engine/ads/stand_in_sdk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/stand_in_view.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::ads {
namespace {

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// NaN becomes 0 first, because clamp would pass it on and rounding it gives no defined number. A
// channel of 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string hexColor(const Color& c) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
  };
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

}  // namespace

StandInSdk::StandInSdk(Engine& engine) : engine_(engine) {
  system_ = engine_.addSystem(Stage::Simulation, [this](Engine&) { update(); });
}

// The system's callback holds this object's address, so it has to be removed before the object is
// gone.
StandInSdk::~StandInSdk() { engine_.removeSystem(system_); }

AdRequest& StandInSdk::record(AdKind kind, const AdArguments* arguments) {
  AdRequest r;
  r.kind = kind;
  r.hasList = arguments != nullptr;
  if (arguments)
    for (const reflect::Value& v : *arguments) r.arguments.push_back(v.toString());
  r.frame = static_cast<int>(std::min<long long>(engine_.time().frame, 0x7fffffff));
  requests_.push_back(std::move(r));
  log::info("ads: " + requests_.back().describe());
  return requests_.back();
}

void StandInSdk::showInterstitial(const AdArguments& arguments) {
  record(AdKind::Interstitial, &arguments);
  queueCard(AdKind::Interstitial, "", interstitialSeconds);
}

void StandInSdk::showInterstitial2(const AdArguments& arguments) {
  record(AdKind::Interstitial2, &arguments);
  queueCard(AdKind::Interstitial2, "", interstitialSeconds);
}

void StandInSdk::showBox(const AdArguments& arguments) { record(AdKind::Box, &arguments); }

void StandInSdk::showOpenReward(const std::optional<AdArguments>& arguments) {
  record(AdKind::OpenReward, arguments ? &*arguments : nullptr);
}

void StandInSdk::showRewardVideo(const AdArguments& arguments) {
  // The reference points into the growing record, so it is used before anything else is recorded;
  // queueCard() gets its own copy of the id.
  const AdRequest& r = record(AdKind::RewardVideo, &arguments);
  queueCard(AdKind::RewardVideo, r.arguments.empty() ? std::string() : r.arguments.front(),
            videoSeconds);
}

void StandInSdk::toast(const std::string& text, double seconds, std::optional<Color> background) {
  // Only the time on screen is limited: 90 becomes 60, while -2 and NaN become 0. The record below
  // keeps the seconds as they were asked.
  const double shown = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, longestToast);
  const Color colour = background.value_or(defaultToastBackground());
  AdArguments args{reflect::Value::of(text), reflect::Value::of(number(seconds)),
                   reflect::Value::of(background ? hexColor(*background) : std::string())};
  record(AdKind::Toast, &args);
  if (waitingToasts_.size() >= maxWaitingToasts) {
    log::warning("ads: " + std::to_string(waitingToasts_.size()) +
                 " toasts are waiting already; this one is not shown");
    return;
  }
  waitingToasts_.push_back({text, shown, colour, -1});
}

void StandInSdk::platform(SalesPlatform platform) {
  platform_ = platform;
  AdArguments args{reflect::Value::of(salesPlatformText(platform))};
  record(AdKind::Platform, &args);
}

void StandInSdk::reinitialise() {
  AdArguments args{reflect::Value::of(salesPlatformText(platform_))};
  record(AdKind::Reinitialise, &args);
}

void StandInSdk::queueCard(AdKind kind, std::string rewardId, double length) {
  // The card on screen isn't counted, so up to nine can be pending in all. A request whose card is
  // dropped here is still in the record.
  if (waitingCards_.size() >= maxWaitingCards) {
    log::warning("ads: " + std::to_string(waitingCards_.size()) + " cards are waiting already; this " +
                 adKindName(kind) + " is not shown");
    return;
  }
  waitingCards_.push_back({kind, std::move(rewardId), length, -1});
}

bool StandInSdk::closeCard() {
  if (!card_) return false;
  endCard(false);
  return true;
}

// Needs a card on screen. The card is moved out and cleared before the grant is delivered, because
// the handler may ask for another video or call closeCard() and must not meet the ended card.
void StandInSdk::endCard(bool watched) {
  const Card ended = std::move(*card_);
  card_.reset();
  if (ended.kind != AdKind::RewardVideo) {
    log::info(std::string("ads: ") + adKindName(ended.kind) + " card closed");
    return;
  }
  if (!watched) {
    log::info("ads: rewarded video closed before its end: no reward");
    return;
  }
  log::info("ads: rewarded video watched to its end: the grant goes back as its id");
  receiver().dispatch(ended.rewardId);
}

std::string StandInSdk::describeCard() const {
  if (!card_) return "";
  return std::string(adKindName(card_->kind)) + ", " +
         number(engine_.time().unscaledNow - card_->shownAt) + " s of " + number(card_->length) + " s";
}

std::string StandInSdk::describeToast() const { return toast_ ? toast_->text : std::string(); }

void StandInSdk::update() {
  const double now = engine_.time().unscaledNow;
  // A hair of slack: sums of frame steps land a rounding error short of whole seconds.
  constexpr double slack = 1e-9;
  // Ending comes before showing, so the next waiting card comes up in the same frame, even one
  // queued by the grant's handler.
  if (card_ && now - card_->shownAt >= card_->length - slack) endCard(true);
  if (!card_ && !waitingCards_.empty()) {
    card_ = std::move(waitingCards_.front());
    waitingCards_.pop_front();
    card_->shownAt = now;
    log::info(std::string("ads: ") + adKindName(card_->kind) + " card shown for " +
              number(card_->length) + " s");
  }
  // A toast of 0 seconds still stays up until the next update, because expiry is checked before a
  // new toast is put up.
  if (toast_ && now - toast_->shownAt >= toast_->seconds - slack) toast_.reset();
  if (!toast_ && !waitingToasts_.empty()) {
    toast_ = std::move(waitingToasts_.front());
    waitingToasts_.pop_front();
    toast_->shownAt = now;
  }
  syncView();
}

void StandInSdk::syncView() {
  if (!view_) {
    if (requests_.empty()) return;  // nothing asked yet: nothing to draw or dump
    SceneObject& object = engine_.keptScene().createObject("AdSdk");
    // Falls back to layer 5 when no layer is named UI.
    object.layer(Layers::index("UI") >= 0 ? Layers::index("UI") : 5);
    AdSdkStandIn* view = object.addComponent<AdSdkStandIn>();
    if (!view) return;
    view_ = Handle<AdSdkStandIn>(view);
    view->bind(*this);
  }
  view_->show();
}

}  // namespace engine::ads

// The desktop stand-in of the advertising SDK: it takes every request, keeps a record of each
// (kind, arguments, frame), and plays what a tester needs to see.
//
//  - Interstitials of both kinds and rewarded videos become placeholder cards, one on screen at a
//    time (later ones wait, at most maxWaitingCards of them). An interstitial card closes itself
//    after interstitialSeconds; a video card plays for videoSeconds and, watched to its end,
//    delivers the native message of its reward id to the receiver, as a real SDK reports a grant.
//    A click on the card (or closeCard()) closes it at once; a video closed early grants nothing.
//  - Toasts show one at a time at the bottom of the screen for their seconds.
//  - The box and the open-reward advertisements, the platform and the re-initialisation are
//    recorded and logged only.
// Cards and toasts run on unscaled time, so they go on while the game is paused. They are drawn
// as a user interface on a scene object "AdSdk" kept across scene loads, made with the first
// request; its "AdSdkStandIn" component shows the record, the card and the toast in state dumps
// and closes the card by its operation "Close".
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/ads/ad_request.h"
#include "engine/ads/ad_sdk.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}

namespace engine::ads {

class AdSdkStandIn;

class StandInSdk final : public AdSdk {
 public:
  static constexpr double interstitialSeconds = 3;
  static constexpr double videoSeconds = 5;
  static constexpr std::size_t maxWaitingCards = 8;
  static constexpr std::size_t maxWaitingToasts = 8;
  static constexpr double longestToast = 60;  // seconds; longer ones are cut to this

  // Runs its cards and toasts at the engine's simulation step from now on.
  explicit StandInSdk(Engine& engine);
  ~StandInSdk() override;
  StandInSdk(const StandInSdk&) = delete;
  StandInSdk& operator=(const StandInSdk&) = delete;

  void showInterstitial(const AdArguments& arguments) override;
  void showInterstitial2(const AdArguments& arguments) override;
  void showBox(const AdArguments& arguments) override;
  void showOpenReward(const std::optional<AdArguments>& arguments) override;
  void showRewardVideo(const AdArguments& arguments) override;
  void toast(const std::string& text, double seconds, std::optional<Color> background) override;
  SalesPlatform platform() const override { return platform_; }
  void platform(SalesPlatform platform) override;
  void reinitialise() override;

  // Every request so far, oldest first.
  const reflect::List<AdRequest>& requests() const { return requests_; }

  struct Card {
    AdKind kind = AdKind::Interstitial;
    std::string rewardId;  // videos: the text their grant delivers
    double length = 0;     // seconds it stays up
    double shownAt = -1;   // unscaled time it came on screen; -1 while it waits
  };
  // The card on screen, or nullptr.
  const Card* card() const { return card_ ? &*card_ : nullptr; }
  std::size_t waitingCards() const { return waitingCards_.size(); }
  // The player closes the card on screen: a video that has not reached its end grants nothing.
  // False when no card is up.
  bool closeCard();

  struct Toast {
    std::string text;
    double seconds = 0;
    Color background;
    double shownAt = -1;
  };
  const Toast* toastShown() const { return toast_ ? &*toast_ : nullptr; }

  // "Interstitial2, 1.2 s of 3 s", "" with no card up.
  std::string describeCard() const;
  std::string describeToast() const;

  // One frame: cards and toasts that have run their time end (a watched video grants), waiting
  // ones come up, and the drawing follows. The frame loop calls it at its simulation step.
  void update();

  static Color defaultToastBackground() { return {0.12f, 0.12f, 0.13f, 0.9f}; }

 private:
  AdRequest& record(AdKind kind, const AdArguments* arguments);
  void queueCard(AdKind kind, std::string rewardId, double length);
  void endCard(bool watched);
  void syncView();

  Engine& engine_;
  int system_ = 0;
  reflect::List<AdRequest> requests_;
  SalesPlatform platform_{0};
  std::optional<Card> card_;
  std::deque<Card> waitingCards_;
  std::optional<Toast> toast_;
  std::deque<Toast> waitingToasts_;
  Handle<AdSdkStandIn> view_;
};

}  // namespace engine::ads

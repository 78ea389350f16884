// The one place through which the game asks the advertising SDK for advertisements and toasts,
// and the colour and size markup of the user interface's rich text for log lines.
//
// A static class. Requests go to the SDK of the running engine (engine/ads) and return at once;
// the SDK shows the advertisement, or not, on its own. Main thread only.
#pragma once

#include <array>
#include <fmt/format.h>
#include <optional>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/reflect/value.h"

class AdUtils final {
 public:
  AdUtils() = delete;

  using Arguments = engine::ads::AdArguments;

  // The hexadecimal digits by value: "0" to "9", then "A" to "F".
  static const std::array<std::string, 16> Hex;

  // "<color=#RRGGBBAA>" + s + "</color>", the colour as ToHexString writes it.
  static std::string SetColor(const std::string& s, const engine::Color& color);
  // "<size=SIZE>" + s + "</size>".
  static std::string SetSize(const std::string& s, int size);
  // Eight upper-case hexadecimal digits, red, green, blue, alpha. Each channel times 255 is cut
  // toward zero and only its low 8 bits are kept, so channels outside 0–1 wrap around
  // (1.5 gives "7E", -0.2 gives "CD"); a channel that is no number counts as 0.
  static std::string ToHexString(const engine::Color& color);
  // Writes t to the log at information level and gives it back.
  template <class T>
  static T Log(T t) {
    engine::log::info(Text(t));
    return t;
  }

  // A toast for `seconds` seconds, on the notifier's own background or on `bgColor`.
  static void Notify(const std::string& s, float seconds);
  static void Notify(const std::string& s, const engine::Color& bgColor, float seconds);

  // Interstitial, first kind.
  static void ShowWhiteAd();
  // Interstitial, second kind.
  static void ShowBlackAd();
  // The box advertisement.
  static void ShowBox();
  // A rewarded video whose grant delivers the by-name message `method`, with `args` as its
  // argument, to the active scene object named `name` (see AdEvent::AdEventManager::PostReward:
  // only the latest reward is live, and it stays registered after it has run). A scene object
  // or component given as `args` reads as missing if it is destroyed before the grant; other
  // objects referenced by `args` must outlive it.
  static void ShowReward(const std::string& name, const std::string& method,
                         engine::reflect::Value args);
  // A rewarded video with `args`; absent or empty, a list of one empty string goes instead (an
  // empty id, which no handler answers: such a video grants nothing).
  static void EmptyReward(std::optional<Arguments> args = std::nullopt);
  // The open-reward advertisement with `args` as it is, an absent list included.
  static void ShowOpenReward(std::optional<Arguments> args = std::nullopt);

  // Obsolete forms: each does what its current form beside it does.
  [[deprecated]] static void ShowInterstitialAd();   // ShowWhiteAd
  [[deprecated]] static void ShowInterstitialAd2();  // ShowBlackAd
  [[deprecated]] static void BaoXiang();             // ShowBox
  [[deprecated]] static void BaoXiangReward(std::optional<Arguments> args = std::nullopt);  // EmptyReward

 private:
  // The SDK of the running engine, or nullptr (logged) when no engine runs.
  static engine::ads::AdSdk* Sdk(const char* request);

  static std::string Text(const std::string& t) { return t; }
  static std::string Text(const char* t) { return t ? t : ""; }
  static std::string Text(bool t) { return t ? "True" : "False"; }
  static std::string Text(const engine::reflect::Value& t) { return t.toString(); }
  template <class T>
  static std::string Text(const T& t) {
    return fmt::format("{}", t);
  }
};

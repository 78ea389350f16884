// The advertising and publisher-services SDK, as the game sees it: the requests it can make, the
// current sales platform, and the receiver of the native host's messages.
//
// A phone build implements AdSdk over the real SDK and installs it with attach() before the
// first scene; everywhere else the desktop stand-in (stand_in_sdk.h) takes its place, made on
// first use. Nothing in the game depends on which one it is.
//
// Requests return at once and nothing waits for them: the SDK shows the advertisement (or not)
// on its own. All calls come from the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/native_receiver.h"
#include "engine/ads/sales_platform.h"
#include "engine/core/color.h"
#include "engine/reflect/value.h"

namespace engine {
class Engine;
}

namespace engine::ads {

// An argument list of a request. Elements are read during the call only (an SDK keeps what it
// needs as text).
using AdArguments = std::vector<reflect::Value>;

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  virtual void showInterstitial(const AdArguments& arguments) = 0;   // the first kind
  virtual void showInterstitial2(const AdArguments& arguments) = 0;  // the second kind
  virtual void showBox(const AdArguments& arguments) = 0;
  // The list may be absent; it is passed on as it came.
  virtual void showOpenReward(const std::optional<AdArguments>& arguments) = 0;
  // A rewarded video. The first element's text is the reward's id: when the player has earned the
  // reward, the SDK delivers the native message of exactly that text to receiver(). An empty id
  // matches no handler, so such a video grants nothing.
  virtual void showRewardVideo(const AdArguments& arguments) = 0;
  // Shows a text for `seconds` seconds; without a background, on the notifier's own colour.
  virtual void toast(const std::string& text, double seconds, std::optional<Color> background) = 0;

  // The sales platform the SDK works for; read again by reinitialise().
  virtual SalesPlatform platform() const = 0;
  virtual void platform(SalesPlatform platform) = 0;
  // The ad component initialises itself again, taking the current sales platform into account.
  virtual void reinitialise() = 0;

  // Where the native host's messages arrive.
  NativeReceiver& receiver() { return receiver_; }

 private:
  NativeReceiver receiver_;
};

// The SDK of an engine: the one attach() installed, else the desktop stand-in, made now. It lives
// until the engine shuts down, after every scene object.
AdSdk& sdk(Engine& engine);
// Installs the SDK of a build (before anything asked for one). False, and nothing changed, when
// the engine already has one.
bool attach(Engine& engine, std::unique_ptr<AdSdk> sdk);
// The installed SDK, or nullptr (makes nothing).
AdSdk* installed(const Engine& engine);

}  // namespace engine::ads

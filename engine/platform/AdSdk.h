// The ad-mediation interface the game talks to. Callbacks arrive on the main
// thread, from Runtime::Frame. LocalAdSdk is the built-in implementation: its
// ads are full-screen panels drawn in the game's own frame, through the
// overlay hook below.
#pragma once

#include <functional>

#include "engine/platform/AdError.h"

namespace groove {

struct DrawList;
class Input;

enum class AdEventKind { Error, Opened, Closed, Reward };
const char* AdEventName(AdEventKind kind);

class AdSdk {
 public:
  using InitCallback = std::function<void(bool success, const AdError&)>;
  using EventCallback = std::function<void(AdEventKind, const AdError&)>;
  virtual ~AdSdk() = default;

  virtual void SetGdprConsent(bool consent) = 0;
  virtual void SetCoppa(bool underAge) = 0;
  virtual void SetCcpa(bool doNotSell) = 0;
  virtual void SetInitCallback(InitCallback cb) = 0;
  virtual void Initialize() = 0;  // returns at once; the result comes through the callback
  virtual void SetInterstitialCallback(EventCallback cb) = 0;
  virtual void SetRewardedCallback(EventCallback cb) = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedLoaded() = 0;
  virtual void ShowRewarded() = 0;
  virtual const char* Tag() const = 0;  // short tag the game's ad log lines start with

  // The overlay hook, for an SDK that draws its ads in the game's frame: the
  // runtime calls UpdateOverlay once a frame before the scene runs (true: an
  // ad covers the screen, and the game gets no input) and AppendOverlay after
  // the scene has drawn, so the ad lies over everything. An SDK whose ads
  // the system shows in a view of its own leaves both alone.
  virtual bool UpdateOverlay(const Input& /*input*/, float /*unscaledDt*/) { return false; }
  virtual void AppendOverlay(DrawList& /*list*/) const {}
  // A test mode: whether the SDK has an interstitial to give. Networks that
  // have no such switch ignore it.
  virtual void SetTestInterstitialFill(bool /*available*/) {}
};

}  // namespace groove

// The ad-mediation interface the game talks to. Callbacks arrive on the main
// thread, from Runtime::Frame. LocalAdSdk is the built-in implementation: its
// ads are full-screen panels drawn by the runtime.
#pragma once

#include <functional>

#include "engine/platform/AdError.h"

namespace groove {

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
};

}  // namespace groove

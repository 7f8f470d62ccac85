// The built-in ad SDK: interstitials and rewarded videos are full-screen
// panels drawn by the runtime, closed by a tap, reporting opened, reward and
// closed events like a real network would.
#pragma once

#include "engine/platform/AdSdk.h"

namespace groove {

struct DrawList;
class Input;

class LocalAdSdk final : public AdSdk {
 public:
  void SetGdprConsent(bool consent) override { gdpr = consent; }
  void SetCoppa(bool underAge) override { coppa = underAge; }
  void SetCcpa(bool doNotSell) override { ccpa = doNotSell; }
  void SetInitCallback(InitCallback cb) override { init_ = std::move(cb); }
  void Initialize() override;
  void SetInterstitialCallback(EventCallback cb) override { interstitial_ = std::move(cb); }
  void SetRewardedCallback(EventCallback cb) override { rewarded_ = std::move(cb); }
  bool IsInterstitialLoaded() override;
  void ShowInterstitial() override;
  bool IsRewardedLoaded() override;
  void ShowRewarded() override;
  const char* Tag() const override { return "LocalAds"; }

  // Runtime side: advances the panel; returns true while an ad covers the
  // screen (the game then sees no touches).
  bool Update(const Input& input, float unscaledDt);
  void AppendDrawList(DrawList& list) const;
  bool Showing() const { return showing_ != Mode::None; }

  bool gdpr = false, coppa = false, ccpa = false;
  bool interstitialReady = true;  // tests switch availability
  bool rewardedReady = true;
  int initializeCalls = 0;

 private:
  enum class Mode { None, Interstitial, Rewarded };
  InitCallback init_;
  EventCallback interstitial_, rewarded_;
  Mode showing_ = Mode::None;
  float shownFor_ = 0;
  bool initialized_ = false;
  bool initPending_ = false;
};

}  // namespace groove

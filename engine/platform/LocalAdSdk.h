// The built-in ad SDK: interstitials and rewarded videos are full-screen
// panels of our own, drawn by the runtime over the game, reporting opened,
// reward and closed events as an ad network does. An interstitial is a short
// animated promotion of the game's dance moves with a close button that
// appears after a few seconds; a rewarded video is a longer one that pays
// only when it has played to its end and may be closed early for nothing.
#pragma once

#include <string>

#include "engine/core/Vec2.h"
#include "engine/platform/AdSdk.h"

namespace groove {

struct DrawList;
class Input;

class LocalAdSdk final : public AdSdk {
 public:
  static constexpr float kInterstitialCloseAfter = 3;  // seconds before the close button shows
  static constexpr float kInterstitialSeconds = 6;     // then it closes by itself
  static constexpr float kRewardedSeconds = 8;         // watched this long, it pays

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
  bool ShowingRewarded() const { return showing_ == Mode::Rewarded; }
  bool CloseButtonShown() const;
  // Someone is registered for the SDK's answers (the game scene's ad manager).
  bool HasCallbacks() const { return init_ || interstitial_ || rewarded_; }
  // The close button's rectangle on a screen of that size (pixels, y up).
  static void CloseButtonRect(int screenWidth, int screenHeight, Vec2& min, Vec2& max);

  bool gdpr = false, coppa = false, ccpa = false;
  bool interstitialReady = true;  // tests switch availability
  bool rewardedReady = true;
  int initializeCalls = 0;

 private:
  enum class Mode { None, Interstitial, Rewarded };
  void Finish(bool rewarded);
  InitCallback init_;
  EventCallback interstitial_, rewarded_;
  Mode showing_ = Mode::None;
  float shownFor_ = 0;
  bool initialized_ = false;
  bool initPending_ = false;
  int countdownShown_ = -1;
  std::string countdown_;  // rebuilt once a second, not every frame
};

}  // namespace groove

// The built-in ad SDK: interstitials and rewarded videos are full-screen
// panels of our own, drawn by the runtime over the game, reporting opened,
// reward and closed events as an ad network does. An interstitial is a short
// animated promotion of the game's dance moves with a close button that
// appears after a few seconds; a rewarded video is a longer one that pays
// only when it has played to its end and may be closed early for nothing.
// Its texts, sprites and frequency limit are asset data (LocalAdContent);
// like a network, it shows only so many rewarded videos in a stretch of
// time, counted across launches in a small file of the data folder.
#pragma once

#include <string>
#include <vector>

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/LocalAdContent.h"
#include "engine/ui/FontMetrics.h"

namespace groove {

class AssetLibrary;
class Files;

class LocalAdSdk final : public AdSdk {
 public:
  static constexpr float kInterstitialCloseAfter = 3;  // seconds before the close button shows
  static constexpr float kInterstitialSeconds = 6;     // then it closes by itself
  static constexpr float kRewardedSeconds = 8;         // watched this long, it pays
  // The rewarded videos shown lately (wall-clock seconds), in the data folder.
  static constexpr const char* kHistoryFile = "adFrequency.json";

  // The content comes from the assets and the history from the files when
  // initialization ends; without them (a bare SDK in a test) nothing loads.
  LocalAdSdk(const AssetLibrary* assets = nullptr, Files* files = nullptr);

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

  // The overlay: advances the panel; true while an ad covers the screen.
  bool UpdateOverlay(const Input& input, float unscaledDt) override;
  void AppendOverlay(DrawList& list) const override;
  void SetTestInterstitialFill(bool available) override { interstitialReady = available; }
  bool Showing() const { return showing_ != Mode::None; }
  bool ShowingRewarded() const { return showing_ == Mode::Rewarded; }
  bool CloseButtonShown() const;
  // Someone is registered for the SDK's answers (the game scene's ad manager).
  bool HasCallbacks() const { return init_ || interstitial_ || rewarded_; }
  // Rewarded videos shown within the limit's window up to now.
  int RewardedShownLately() const;
  // Wall-clock seconds now: the launch's clock plus the time run since, so a
  // session's frames decide it (replays agree) and a later launch goes on.
  double Now() const { return launchClock_ + clockOffset + runSeconds_; }
  // The close button's rectangle on a screen of that size (pixels, y up).
  static void CloseButtonRect(int screenWidth, int screenHeight, Vec2& min, Vec2& max);

  bool gdpr = false, coppa = false, ccpa = false;
  bool interstitialReady = true;  // tests switch availability
  bool rewardedReady = true;
  int initializeCalls = 0;
  double clockOffset = 0;  // tests move the clock on

 private:
  enum class Mode { None, Interstitial, Rewarded };
  // The texts of the panel as drawn: their lines and sizes in their boxes.
  enum Slot { kTitle, kMoveName, kMoveLine, kCountdown, kFooter, kBadge, kSlots };
  static void AddText(DrawList& list, FontMetrics::FittedText& slot, const std::string& text,
                      Vec2 centre, Vec2 size, float fontSize, Color c, bool bold);
  mutable std::array<FontMetrics::FittedText, kSlots> fits_;
  bool Recent(double t, double now) const;
  void Finish(bool rewarded);
  bool LoadContent(AdError& error);
  void LoadHistory();
  void SaveHistory();
  const AssetLibrary* assets_;
  Files* files_;
  LocalAdContent content_;
  bool contentLoaded_ = false;
  std::vector<double> rewardedShownAt_;  // wall-clock seconds, oldest first
  double launchClock_;
  double runSeconds_ = 0;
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

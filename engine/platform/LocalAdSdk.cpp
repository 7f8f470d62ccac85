// The built-in ads: full-screen panels drawn by the runtime.
#include "engine/platform/LocalAdSdk.h"

#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/Touch.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"

namespace groove {

void LocalAdSdk::Initialize() {
  ++initializeCalls;
  if (initialized_ || initPending_) return;  // a repeated request is ignored
  initPending_ = true;  // the result arrives on the next update, like a network's
}

bool LocalAdSdk::IsInterstitialLoaded() {
  return initialized_ && interstitialReady && !Showing();
}

bool LocalAdSdk::IsRewardedLoaded() {
  return initialized_ && rewardedReady && !Showing();
}

void LocalAdSdk::ShowInterstitial() {
  if (!IsInterstitialLoaded()) {
    if (interstitial_) interstitial_(AdEventKind::Error, AdError{1, "no interstitial loaded"});
    return;
  }
  showing_ = Mode::Interstitial;
  shownFor_ = 0;
  if (interstitial_) interstitial_(AdEventKind::Opened, AdError{});
}

void LocalAdSdk::ShowRewarded() {
  if (!IsRewardedLoaded()) {
    if (rewarded_) rewarded_(AdEventKind::Error, AdError{1, "no rewarded video loaded"});
    return;
  }
  showing_ = Mode::Rewarded;
  shownFor_ = 0;
  if (rewarded_) rewarded_(AdEventKind::Opened, AdError{});
}

namespace {
constexpr float kMinShowSeconds = 0.5f;  // taps before this do not close the ad
constexpr float kAutoCloseSeconds = 3.f;
const std::string kInterstitialText = "Advertisement\n\nTap to close";
const std::string kRewardedText = "Rewarded video\n\nTap to collect";
}  // namespace

bool LocalAdSdk::Update(const Input& input, float unscaledDt) {
  if (initPending_) {
    initPending_ = false;
    initialized_ = true;
    if (init_) init_(true, AdError{});
  }
  if (showing_ == Mode::None) return false;
  shownFor_ += unscaledDt;
  bool tapped = false;
  for (const Touch& t : input.touches()) tapped = tapped || t.phase == TouchPhase::Ended;
  if ((tapped && shownFor_ >= kMinShowSeconds) || shownFor_ >= kAutoCloseSeconds) {
    Mode was = showing_;
    showing_ = Mode::None;
    if (was == Mode::Rewarded) {
      if (rewarded_) rewarded_(AdEventKind::Reward, AdError{});
      if (rewarded_) rewarded_(AdEventKind::Closed, AdError{});
    } else if (interstitial_) {
      interstitial_(AdEventKind::Closed, AdError{});
    }
  }
  return true;  // the ad still covered the screen this frame
}

void LocalAdSdk::AppendDrawList(DrawList& list) const {
  if (showing_ == Mode::None) return;
  DrawItem back;
  back.kind = DrawItem::Kind::Rect;
  back.size = {static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)};
  back.color = showing_ == Mode::Rewarded ? Color{0.16f, 0.1f, 0.3f, 0.96f}
                                          : Color{0.1f, 0.1f, 0.16f, 0.96f};
  list.items.push_back(back);
  DrawItem text;
  text.kind = DrawItem::Kind::Text;
  text.text = showing_ == Mode::Rewarded ? &kRewardedText : &kInterstitialText;
  text.size = back.size;
  text.fontSize = list.screenHeight / 24.f;
  text.color = Color{1, 1, 1, 1};
  list.items.push_back(text);
}

}  // namespace groove

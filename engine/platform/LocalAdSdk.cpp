// Built-in ads: our own promotion panels, closed by their close button.
#include "engine/platform/LocalAdSdk.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/AssetLibrary.h"
#include "engine/core/Json.h"
#include "engine/core/LoadError.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Touch.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/FontMetrics.h"

namespace groove {

namespace {
constexpr float kMoveSeconds = 1.5f;  // each move has the stage this long
constexpr size_t kHistoryMaxBytes = 4096;

// The curve meets 0 at x = 0 (1 - 2.2 + 1.2), peaks near 1.05 at about x = 0.64 and settles at 1.
float Ease(float x) {  // 0..1 overshooting pop
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 1 + 2.2f * std::pow(x - 1, 3.f) + 1.2f * std::pow(x - 1, 2.f);
}

void AddRect(DrawList& list, Vec2 at, Vec2 size, Color c) {
  DrawItem d;
  d.kind = DrawItem::Kind::Rect;
  d.position = at;
  d.size = size;
  d.color = c;
  list.items.push_back(d);
}

// The item keeps the address of the string, not a copy, so the string must outlive the list. A
// temporary must not be passed here or to AddText; the callers use the constants above and the
// countdown_ member.
void AddSprite(DrawList& list, const std::string& sprite, Vec2 centre, float side, float rotation,
               float alpha) {
  DrawItem d;
  d.kind = DrawItem::Kind::Sprite;
  d.sprite = &sprite;
  d.size = {side, side};
  d.position = centre - d.size * 0.5f;
  d.rotation = rotation;
  d.color = Color{1, 1, 1, alpha};
  list.items.push_back(d);
}

}  // namespace

// Fitted to its box as a label is (FontMetrics); worked out again only when
// the text or the box change, so a steady frame reuses it.
void LocalAdSdk::AddText(DrawList& list, FontMetrics::FittedText& slot, const std::string& text,
                         Vec2 centre, Vec2 size, float fontSize, Color c, bool bold) {
  const FontMetrics::Fit& fit = slot.Update(text, fontSize, 1, size.x, size.y, bold);
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.text = &slot.lines();
  d.size = size;
  d.position = centre - size * 0.5f;
  d.fontSize = fit.fontPx;
  d.color = c;
  d.bold = bold;
  list.items.push_back(d);
}

LocalAdSdk::LocalAdSdk(const AssetLibrary* assets, Files* files)
    : assets_(assets),
      files_(files),
      launchClock_(
          std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
              .count()) {}

void LocalAdSdk::Initialize() {
  // Counts ignored requests as well.
  ++initializeCalls;
  if (initialized_ || initPending_) return;  // a repeated request is ignored
  initPending_ = true;  // the result arrives on the next update, like a network's
}

bool LocalAdSdk::LoadContent(AdError& error) {
  if (!assets_) {
    error = AdError{2, "no asset library to read the ads from"};
    return false;
  }
  try {
    content_ = LocalAdContent::Load(*assets_);
  } catch (const LoadError& e) {
    error = AdError{2, e.what()};
    return false;
  }
  contentLoaded_ = true;
  return true;
}

// The history is a convenience of the limit: a missing or damaged file is an
// empty one (the next show writes it whole again).
void LocalAdSdk::LoadHistory() {
  rewardedShownAt_.clear();
  std::vector<uint8_t> bytes;
  if (!files_ || !files_->Read(kHistoryFile, bytes, nullptr, kHistoryMaxBytes)) return;
  const Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!doc.is_object() || !doc.contains("rewardedShownAt") || !doc["rewardedShownAt"].is_array())
    return;
  for (const Json& t : doc["rewardedShownAt"])
    if (t.is_number()) rewardedShownAt_.push_back(t.get<double>());
}

void LocalAdSdk::SaveHistory() {
  if (!files_) return;
  Json doc = {{"rewardedShownAt", rewardedShownAt_}};
  const std::string text = doc.dump();
  files_->WriteAtomic(kHistoryFile, std::vector<uint8_t>(text.begin(), text.end()));
}

// Shown at t, within the limit's window of now. A clock set back makes a
// show look later than now: it still counts.
bool LocalAdSdk::Recent(double t, double now) const {
  const double window = content_.rewardedWindowSeconds;
  return now - t < window && t - now < window;
}

int LocalAdSdk::RewardedShownLately() const {
  const double now = Now();
  int n = 0;
  for (double t : rewardedShownAt_) n += Recent(t, now) ? 1 : 0;
  return n;
}

bool LocalAdSdk::IsInterstitialLoaded() {
  return initialized_ && contentLoaded_ && interstitialReady && !Showing();
}
bool LocalAdSdk::IsRewardedLoaded() {
  return initialized_ && contentLoaded_ && rewardedReady && !Showing() &&
         RewardedShownLately() < content_.rewardedPerWindow;
}

void LocalAdSdk::ShowInterstitial() {
  // Also refuses while an ad of either kind is on screen, so a running ad is never replaced.
  if (!IsInterstitialLoaded()) {
    if (interstitial_) interstitial_(AdEventKind::Error, AdError{1, "no interstitial loaded"});
    return;
  }
  // State is set before the callback runs, so a callback that asks sees the ad as showing.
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
  countdownShown_ = -1;
  // Counted when shown, as a network counts its impressions; the old ones go.
  const double now = Now();
  std::erase_if(rewardedShownAt_, [&](double t) { return !Recent(t, now); });
  rewardedShownAt_.push_back(now);
  SaveHistory();
  if (rewarded_) rewarded_(AdEventKind::Opened, AdError{});
}

bool LocalAdSdk::CloseButtonShown() const {
  // A rewarded video may be left at any time, for nothing.
  return showing_ == Mode::Rewarded ||
         (showing_ == Mode::Interstitial && shownFor_ >= kInterstitialCloseAfter);
}

void LocalAdSdk::CloseButtonRect(int screenWidth, int screenHeight, Vec2& min, Vec2& max) {
  // Sizes are meant for a screen 1920 high and scale with height alone. At 1080 x 1920 the button
  // spans (894, 1734) to (1044, 1884).
  const float s = static_cast<float>(screenHeight) / 1920.f;
  const float side = 150 * s, margin = 36 * s;
  max = {static_cast<float>(screenWidth) - margin, static_cast<float>(screenHeight) - margin};
  min = max - Vec2{side, side};
}

void LocalAdSdk::Finish(bool rewarded) {
  const Mode was = showing_;
  // Cleared before the callbacks, because the loaded checks fail while an ad shows; a Closed
  // handler can therefore start the next ad at once.
  showing_ = Mode::None;
  if (was == Mode::Rewarded) {
    // Reward is reported before Closed, so a listener knows the outcome by the time the panel
    // goes.
    if (rewarded && rewarded_) rewarded_(AdEventKind::Reward, AdError{});
    if (rewarded_) rewarded_(AdEventKind::Closed, AdError{});
  } else if (interstitial_) {
    interstitial_(AdEventKind::Closed, AdError{});
  }
}

bool LocalAdSdk::UpdateOverlay(const Input& input, float unscaledDt) {
  runSeconds_ += unscaledDt;
  if (initPending_) {
    initPending_ = false;
    initialized_ = true;
    AdError error;
    const bool ok = LoadContent(error);
    LoadHistory();
    if (init_) init_(ok, error);
  }
  if (showing_ == Mode::None) return false;
  shownFor_ += unscaledDt;
  if (showing_ == Mode::Rewarded) {
    const int left = static_cast<int>(std::ceil(kRewardedSeconds - shownFor_));
    if (left != countdownShown_ && left > 0) {
      countdownShown_ = left;
      countdown_ = content_.countdownBefore + std::to_string(left) + content_.countdownAfter;
    }
  }
  const float length = showing_ == Mode::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  if (shownFor_ >= length) {
    Finish(true);  // played to its end
    return true;
  }
  if (CloseButtonShown()) {
    Vec2 min, max;
    CloseButtonRect(input.screenWidth(), input.screenHeight(), min, max);
    for (const Touch& t : input.touches()) {
      const bool onClose = t.position.x >= min.x && t.position.x <= max.x &&
                           t.position.y >= min.y && t.position.y <= max.y;
      if (t.phase == TouchPhase::Ended && onClose) {
        Finish(false);
        break;
      }
    }
  }
  return true;  // the ad still covered the screen this frame
}

void LocalAdSdk::AppendOverlay(DrawList& list) const {
  if (showing_ == Mode::None) return;
  const float w = static_cast<float>(list.screenWidth), h = static_cast<float>(list.screenHeight);
  const float s = h / 1920.f;
  const float cx = w * 0.5f;
  const bool rewarded = showing_ == Mode::Rewarded;
  const Color ink{1, 1, 1, 1}, gold{1, 0.84f, 0.3f, 1};

  AddRect(list, {0, 0}, {w, h},
          rewarded ? Color{0.16f, 0.09f, 0.3f, 1} : Color{0.09f, 0.1f, 0.22f, 1});
  // Slow diagonal light bands give the panel some life.
  for (int i = 0; i < 3; ++i) {
    const float y = std::fmod(shownFor_ * 160 * s + static_cast<float>(i) * h / 3, h);
    AddRect(list, {0, y}, {w, 90 * s}, Color{1, 1, 1, 0.05f});
  }
  AddSprite(list, content_.logo, {cx, h - 330 * s}, 640 * s, 0, 1);
  AddText(list, fits_[kTitle], rewarded ? content_.rewardedTitle : content_.interstitialTitle,
          {cx, h - 640 * s}, {w - 80 * s, 110 * s}, 64 * s, gold, true);

  // The moves take the stage one after the other, each with its line.
  const std::vector<LocalAdContent::Move>& moves = content_.moves;
  const int count = static_cast<int>(moves.size());
  const int move = static_cast<int>(shownFor_ / kMoveSeconds) % count;
  const float local = std::fmod(shownFor_, kMoveSeconds) / kMoveSeconds;
  const float pop = Ease(local * 3);
  const float sway = std::sin(shownFor_ * 5) * 8;
  const LocalAdContent::Move& shown = moves[static_cast<size_t>(move)];
  AddSprite(list, shown.sprite, {cx, h * 0.5f}, 460 * s * pop, sway, 1);
  AddText(list, fits_[kMoveName], shown.name, {cx, h * 0.5f - 330 * s}, {w - 80 * s, 110 * s},
          84 * s, ink, true);
  AddText(list, fits_[kMoveLine], shown.line, {cx, h * 0.5f - 430 * s}, {w - 80 * s, 80 * s},
          46 * s, ink, false);
  // The others wait in a row below.
  for (int i = 0; i < count; ++i) {
    const float x = cx + (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 200 * s;
    const float bob = std::sin(shownFor_ * 4 + static_cast<float>(i)) * 12 * s;
    AddSprite(list, moves[static_cast<size_t>(i)].sprite, {x, 420 * s + bob},
              (i == move ? 170 : 130) * s, 0, i == move ? 1.f : 0.55f);
  }

  if (rewarded) {
    const float done = std::fmin(shownFor_ / kRewardedSeconds, 1.f);
    AddRect(list, {80 * s, 200 * s}, {w - 160 * s, 36 * s}, Color{1, 1, 1, 0.2f});
    AddRect(list, {80 * s, 200 * s}, {(w - 160 * s) * done, 36 * s}, gold);
    AddSprite(list, content_.coin, {cx - 250 * s, 130 * s}, 80 * s, 0, 1);
    AddText(list, fits_[kCountdown], countdownShown_ > 0 ? countdown_ : content_.rewardedDone,
            {cx + 40 * s, 130 * s}, {w * 0.6f, 80 * s}, 48 * s, ink, true);
  } else {
    AddText(list, fits_[kFooter], content_.interstitialFooter, {cx, 200 * s}, {w - 80 * s, 90 * s},
            56 * s, gold, true);
  }
  AddText(list, fits_[kBadge], content_.badge, {70 * s, h - 80 * s}, {100 * s, 60 * s}, 40 * s,
          Color{1, 1, 1, 0.6f}, true);
  if (CloseButtonShown()) {
    Vec2 min, max;
    CloseButtonRect(list.screenWidth, list.screenHeight, min, max);
    const Vec2 centre = (min + max) * 0.5f;
    AddSprite(list, content_.closeBack, centre, max.x - min.x, 0, 1);
    AddSprite(list, content_.close, centre, (max.x - min.x) * 0.55f, 0, 1);
  }
}

}  // namespace groove

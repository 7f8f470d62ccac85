// Built-in ads: our own promotion panels, closed by their close button.
#include "engine/platform/LocalAdSdk.h"

#include <cmath>
#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/Touch.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"

namespace groove {

namespace {
// Plays one ad at a time as a timed full-screen panel. Initialize only marks a request, which the
// next Update answers through the init callback; after that a Show call sets showing_ and restarts
// shownFor_. Update advances that clock and ends the ad through Finish, either at full length or
// on a released touch over the close button. AppendDrawList changes no state and works out the
// whole animation from the same clock.
const std::string kMoveSprites[4] = {"move_basic", "move_fox", "move_break", "move_secret"};
const std::string kMoveNames[4] = {"THE SPIN", "THE FOX", "BREAK DANCE", "SECRET DANCE"};
const std::string kMoveLines[4] = {
    "Every battle starts with a spin", "More coins for every enemy you beat",
    "A shield after every won battle", "A dash that leaves the sky behind"};
const std::string kLogo = "title_logo";
const std::string kCoin = "coin_icon";
const std::string kClose = "icon_close";
const std::string kRound = "button_round";
const std::string kInterstitialTitle = "Four moves. One sky.";
const std::string kInterstitialFooter = "Dance your way down!";
const std::string kRewardedTitle = "Watch to the end for 20 coins";
const std::string kRewardedDone = "Reward earned!";
const std::string kAdBadge = "Ad";
// Four moves fill the 6 seconds of an interstitial exactly; a rewarded video starts again with the
// first move for its last 2 seconds.
constexpr float kMoveSeconds = 1.5f;  // each move has the stage this long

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

void AddText(DrawList& list, const std::string& text, Vec2 centre, Vec2 size, float fontSize,
             Color c, bool bold) {
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.text = &text;
  d.size = size;
  d.position = centre - size * 0.5f;
  d.fontSize = fontSize;
  d.color = c;
  d.bold = bold;
  list.items.push_back(d);
}
}  // namespace

void LocalAdSdk::Initialize() {
  // Counts ignored requests as well.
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
  // No countdown value equals -1, so the first Update always builds a fresh label.
  countdownShown_ = -1;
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

bool LocalAdSdk::Update(const Input& input, float unscaledDt) {
  if (initPending_) {
    // Both flags change before the callback, so it already finds the SDK initialized. An ad it
    // shows is advanced by the rest of this same call.
    initPending_ = false;
    initialized_ = true;
    if (init_) init_(true, AdError{});
  }
  if (showing_ == Mode::None) return false;
  shownFor_ += unscaledDt;
  if (showing_ == Mode::Rewarded) {
    // Rounds up so that a started second still counts: 0.5 s into the ad, 7.5 s remain and the
    // label says 8.
    const int left = static_cast<int>(std::ceil(kRewardedSeconds - shownFor_));
    if (left != countdownShown_ && left > 0) {
      countdownShown_ = left;
      countdown_ = "Reward in " + std::to_string(left) + " s";
    }
  }
  const float length = showing_ == Mode::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  // Tested before the close button, so a tap in the frame where a rewarded video reaches its end
  // still pays. Finish ignores the argument for an interstitial.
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
      // Only the release has to be on the button; where the touch began is not looked at.
      if (t.phase == TouchPhase::Ended && onClose) {
        Finish(false);
        // A second release in the same frame would otherwise call Finish again and report Closed
        // for an ad already gone.
        break;
      }
    }
  }
  // Holds for the closing frame too, which keeps the closing tap from the game.
  return true;  // the ad still covered the screen this frame
}

void LocalAdSdk::AppendDrawList(DrawList& list) const {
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
    // On a 1920 high screen the bands start at 0, 640 and 1280, rise 160 pixels a second and wrap
    // to the bottom after 1920.
    const float y = std::fmod(shownFor_ * 160 * s + static_cast<float>(i) * h / 3, h);
    AddRect(list, {0, y}, {w, 90 * s}, Color{1, 1, 1, 0.05f});
  }
  AddSprite(list, kLogo, {cx, h - 330 * s}, 640 * s, 0, 1);
  AddText(list, rewarded ? kRewardedTitle : kInterstitialTitle, {cx, h - 640 * s},
          {w - 80 * s, 110 * s}, 64 * s, gold, true);

  // The moves take the stage one after the other, each with its line.
  const int move = static_cast<int>(shownFor_ / kMoveSeconds) % 4;
  // The share of the current move's time that has passed. At 4 s, move is 2 and local is 1 / 1.5,
  // about 0.67.
  const float local = std::fmod(shownFor_, kMoveSeconds) / kMoveSeconds;
  // Times 3 squeezes the pop into the first third, half a second; Ease then holds at 1.
  const float pop = Ease(local * 3);
  const float sway = std::sin(shownFor_ * 5) * 8;
  AddSprite(list, kMoveSprites[move], {cx, h * 0.5f}, 460 * s * pop, sway, 1);
  AddText(list, kMoveNames[move], {cx, h * 0.5f - 330 * s}, {w, 110 * s}, 84 * s, ink, true);
  AddText(list, kMoveLines[move], {cx, h * 0.5f - 430 * s}, {w - 80 * s, 80 * s}, 46 * s, ink,
          false);
  // The other three wait in a row below.
  for (int i = 0; i < 4; ++i) {
    // Subtracting 1.5 centres the row: offsets are -300, -100, 100 and 300 before scaling.
    const float x = cx + (static_cast<float>(i) - 1.5f) * 200 * s;
    const float bob = std::sin(shownFor_ * 4 + static_cast<float>(i)) * 12 * s;
    AddSprite(list, kMoveSprites[i], {x, 420 * s + bob}, (i == move ? 170 : 130) * s, 0,
              i == move ? 1.f : 0.55f);
  }

  if (rewarded) {
    const float done = std::fmin(shownFor_ / kRewardedSeconds, 1.f);
    AddRect(list, {80 * s, 200 * s}, {w - 160 * s, 36 * s}, Color{1, 1, 1, 0.2f});
    AddRect(list, {80 * s, 200 * s}, {(w - 160 * s) * done, 36 * s}, gold);
    AddSprite(list, kCoin, {cx - 250 * s, 130 * s}, 80 * s, 0, 1);
    // Both choices are const std::string lvalues in this const method, so AddText gets the address
    // of a lasting string and not of a temporary copy.
    AddText(list, countdownShown_ > 0 ? countdown_ : kRewardedDone, {cx + 40 * s, 130 * s},
            {w * 0.6f, 80 * s}, 48 * s, ink, true);
  } else {
    AddText(list, kInterstitialFooter, {cx, 200 * s}, {w, 90 * s}, 56 * s, gold, true);
  }
  AddText(list, kAdBadge, {70 * s, h - 80 * s}, {100 * s, 60 * s}, 40 * s, Color{1, 1, 1, 0.6f},
          true);
  if (CloseButtonShown()) {
    Vec2 min, max;
    // Update tests touches against the same function with the input's screen size, so the list
    // must have that size for the picture to match the touch area.
    CloseButtonRect(list.screenWidth, list.screenHeight, min, max);
    const Vec2 centre = (min + max) * 0.5f;
    AddSprite(list, kRound, centre, max.x - min.x, 0, 1);
    AddSprite(list, kClose, centre, (max.x - min.x) * 0.55f, 0, 1);
  }
}

}  // namespace groove

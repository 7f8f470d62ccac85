// What the built-in ad SDK shows and how often: its texts, sprites and the
// rewarded-video frequency limit, read from an asset file (docs/ads.md).
#pragma once

#include <string>
#include <vector>

namespace groove {

class AssetLibrary;

struct LocalAdContent {
  static constexpr const char* kFile = "ads/local_ads.json";

  struct Move {
    std::string sprite, name, line;
  };
  std::string logo, coin, close, closeBack;  // sprite names
  std::string interstitialTitle, interstitialFooter;
  std::string rewardedTitle, rewardedDone;
  std::string countdownBefore, countdownAfter;  // "Reward in {s} s" split at {s}
  std::string badge;
  int rewardedPerWindow = 3;            // videos shown at most ...
  double rewardedWindowSeconds = 1800;  // ... in this long
  std::vector<Move> moves;              // at least one

  // Reads and checks the file; throws LoadError naming the file and the field.
  static LocalAdContent Load(const AssetLibrary& assets, const std::string& file = kFile);
};

}  // namespace groove

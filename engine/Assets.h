// Asset values that scenes refer to by name: sprites (SVG files under
// assets/art) and audio clips (synthesized by name).
#pragma once

#include <string>

#include "engine/Math.h"

namespace groove {

struct Sprite {
  std::string name;  // file stem under assets/art; empty means no sprite
  bool operator==(const Sprite&) const = default;
  bool empty() const { return name.empty(); }
};

struct AudioClip {
  std::string name;  // a clip the synthesizer knows; empty means none
  bool operator==(const AudioClip&) const = default;
  bool empty() const { return name.empty(); }
  double Length() const;  // seconds; 0 for none
};

// Size and pivot of a sprite in world units (100 px to the unit), read once
// from the SVG's root element and cached.
struct SpriteInfo {
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left
  bool found = false;
};

class AssetLibrary {
 public:
  static constexpr float kPixelsPerUnit = 100.f;
  static void SetRoot(std::string root);
  static const std::string& Root();
  static std::string Path(const std::string& relative) { return Root() + "/" + relative; }
  static const SpriteInfo& Info(const std::string& spriteName);
  static bool SpriteExists(const std::string& spriteName) { return Info(spriteName).found; }
  static bool ClipExists(const std::string& clipName);
};

}  // namespace groove

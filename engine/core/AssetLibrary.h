// Where the asset files are and what they hold: sprite sizes and the
// clips the synthesizer knows.
#pragma once

#include <string>

#include "engine/core/SpriteInfo.h"

namespace groove {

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

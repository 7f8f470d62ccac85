// Sprite sizes from the SVG files and the audio clip catalogue.
#include "engine/Assets.h"

#include <fstream>
#include <regex>
#include <string>
#include <unordered_map>

#include "engine/audio/Synth.h"

namespace groove {

namespace {
// Resolves asset names: a sprite name becomes a size and pivot read from its SVG file, and a clip
// name becomes a length asked of the synthesizer. Sprite results are cached by name, so the root
// folder should be set before the first lookup.
std::string& RootStorage() {
  static std::string root = GROOVE_ASSET_DIR;
  return root;
}

float Attribute(const std::string& head, const char* name, float fallback) {
  // The whitespace required before the name keeps "stroke-width" from matching a search for
  // "width". Only the leading number is captured, so "64px" gives 64.
  std::regex re(std::string("\\s") + name + "\\s*=\\s*\"\\s*([-0-9.]+)");
  std::smatch m;
  if (std::regex_search(head, m, re)) return std::stof(m[1].str());
  return fallback;
}

SpriteInfo ReadSvgInfo(const std::string& name) {
  SpriteInfo info;
  // An empty name, or one with a slash or two dots, is answered as not found before a path is
  // built from it.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return info;
  std::ifstream in(AssetLibrary::Path("art/" + name + ".svg"));
  if (!in) return info;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto open = text.find("<svg");
  if (open == std::string::npos) return info;
  std::string head = text.substr(open, text.find('>', open) - open);
  float w = Attribute(head, "width", 100), h = Attribute(head, "height", 100);
  // At 100 pixels to the unit, a 250 by 80 image measures 2.5 by 0.8.
  info.size = {w / AssetLibrary::kPixelsPerUnit, h / AssetLibrary::kPixelsPerUnit};
  std::smatch m;
  // For a 100 by 80 image, a pivot of "50,20" becomes 0.5 across and 1 - 20/80 = 0.75 up. Without
  // the attribute the centre stays.
  if (std::regex_search(head, m, std::regex("data-pivot\\s*=\\s*\"\\s*([-0-9.]+)[\\s,]+([-0-9.]+)"))) {
    // Pivot is given from the top-left in pixels; we keep it from the bottom-left.
    info.pivot = {std::stof(m[1].str()) / w, 1.f - std::stof(m[2].str()) / h};
  }
  info.found = true;
  return info;
}
}  // namespace

void AssetLibrary::SetRoot(std::string root) { RootStorage() = std::move(root); }
const std::string& AssetLibrary::Root() { return RootStorage(); }

const SpriteInfo& AssetLibrary::Info(const std::string& spriteName) {
  static std::unordered_map<std::string, SpriteInfo> cache;
  auto it = cache.find(spriteName);
  // Failed lookups are cached too, so a missing file is not opened again. References handed out
  // stay valid as the map grows.
  if (it == cache.end()) it = cache.emplace(spriteName, ReadSvgInfo(spriteName)).first;
  return it->second;
}

bool AssetLibrary::ClipExists(const std::string& clipName) {
  // A negative length is the synthesizer's sign for an unknown clip; Length turns it into 0.
  return audio::Synth::ClipLength(clipName) >= 0;
}

double AudioClip::Length() const {
  if (name.empty()) return 0;
  double l = audio::Synth::ClipLength(name);
  return l < 0 ? 0 : l;
}

}  // namespace groove

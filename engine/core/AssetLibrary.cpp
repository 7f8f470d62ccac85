// Asset root and sprite sizes read from the SVG files.
#include "engine/core/AssetLibrary.h"

#include <cctype>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/LoadError.h"
#include "engine/core/SpriteInfo.h"
#include "engine/platform/Files.h"
#include "engine/render/Sprite.h"

namespace groove {

namespace {

// The quoted value of an attribute of the opening tag, or null: the name
// must follow white space, so that "width" does not match "stroke-width".
const char* AttributeValue(const std::string& head, const std::string& name) {
  for (size_t at = head.find(name); at != std::string::npos; at = head.find(name, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(head[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
    if (i >= head.size() || head[i] != '=') continue;
    ++i;
    while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
    if (i >= head.size() || head[i] != '"') continue;
    return head.c_str() + i + 1;
  }
  return nullptr;
}

// Reads up to two numbers (separated by white space or a comma) from an
// attribute; returns how many it read.
int Numbers(const std::string& head, const std::string& name, float out[2]) {
  const char* p = AttributeValue(head, name);
  int n = 0;
  while (p && n < 2) {
    while (std::isspace(static_cast<unsigned char>(*p)) || (n > 0 && *p == ',')) ++p;
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    if (end == p) break;
    out[n++] = v;
    p = end;
  }
  return n;
}

float Attribute(const std::string& head, const std::string& name, float fallback) {
  float v[2];
  return Numbers(head, name, v) >= 1 ? v[0] : fallback;
}

SpriteInfo ReadSvgInfo(const std::string& root, const std::string& name) {
  SpriteInfo info;
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return info;
  std::string text;
  if (!Files::ReadPath(root + "/art/" + name + ".svg", name, text, nullptr,
                       AssetLibrary::kMaxFileBytes))
    return info;
  auto open = text.find("<svg");
  if (open == std::string::npos) return info;
  std::string head = text.substr(open, text.find('>', open) - open);
  float w = Attribute(head, "width", 100), h = Attribute(head, "height", 100);
  info.size = {w / AssetLibrary::kPixelsPerUnit, h / AssetLibrary::kPixelsPerUnit};
  float pivot[2];
  if (Numbers(head, "data-pivot", pivot) == 2) {
    // Pivot is given from the top-left in pixels; we keep it from the bottom-left.
    info.pivot = {pivot[0] / w, 1.f - pivot[1] / h};
  }
  info.found = true;
  return info;
}
}  // namespace

AssetLibrary::AssetLibrary() : root_(GROOVE_ASSET_DIR) {}

void AssetLibrary::SetRoot(std::string root) {
  root_ = std::move(root);
  ++generation_;
  clips.Clear();
  controllers.Clear();
  sprites_.Clear();
  for (auto& info : byId_) info.reset();
}

std::string AssetLibrary::Resolve(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return path;
  return Path(path);
}

Json AssetLibrary::ReadJsonFile(const std::string& path) const {
  std::string text, error;
  if (!Files::ReadPath(Resolve(path), path, text, &error, kMaxFileBytes))
    throw LoadError(error.rfind("open ", 0) == 0 ? path + ": cannot open the file" : error);
  try {
    return Json::parse(text, nullptr, true, true);
  } catch (const Json::exception& e) {
    throw LoadError(path + ": not valid JSON: " + e.what());
  }
}

uint32_t AssetLibrary::SpriteId(const std::string& spriteName) {
  if (spriteName.empty()) return 0;
  auto [it, fresh] = spriteIds_.try_emplace(spriteName, 0);
  if (fresh) {
    spriteNames_.push_back(spriteName);
    byId_.emplace_back();
    it->second = static_cast<uint32_t>(spriteNames_.size());
  }
  return it->second;
}

const SpriteInfo& AssetLibrary::Info(uint32_t spriteId) {
  static const SpriteInfo kNone;  // the empty name: never a file
  if (spriteId == 0 || spriteId > byId_.size()) return kNone;
  std::shared_ptr<const SpriteInfo>& info = byId_[spriteId - 1];
  if (!info) {
    const std::string& name = spriteNames_[spriteId - 1];
    info = sprites_.Get(
        name, [&] { return std::make_shared<const SpriteInfo>(ReadSvgInfo(root_, name)); });
  }
  return *info;
}

const SpriteInfo& AssetLibrary::Info(const Sprite& sprite) {
  // An id from no library or from another one: this library's own.
  if (sprite.id == 0 || sprite.id > spriteNames_.size()) sprite.id = SpriteId(sprite.name);
  return Info(sprite.id);
}

bool AssetLibrary::ClipExists(const std::string& clipName) {
  return audio::Synth::ClipLength(clipName) >= 0;
}

}  // namespace groove

// Sprite rasterization and the texture cache behind it.
#include "hosts/desktop/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Assets.h"

namespace groove {

SpriteCache::~SpriteCache() {
  for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
}

int SpriteCache::Bucket(float pixels) {
  int px = static_cast<int>(std::ceil(std::max(pixels, 1.f)));
  if (px <= 16) return 16;
  int pow2 = 1;
  while (pow2 * 2 <= px) pow2 *= 2;
  int step = std::max(16, pow2 / 8);
  int bucket = (px + step - 1) / step * step;
  return std::min(bucket, kMaxSide);
}

const std::vector<char>* SpriteCache::Source(const std::string& name) {
  auto it = sources_.find(name);
  if (it != sources_.end()) return &it->second;
  if (broken_.count(name)) return nullptr;
  std::string path = AssetLibrary::Path("art/" + name + ".svg");
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) bytes.clear();
  if (bytes.empty()) {
    std::fprintf(stderr, "groove: cannot read sprite %s\n", path.c_str());
    broken_.insert(name);
    return nullptr;
  }
  return &sources_.emplace(name, std::move(bytes)).first->second;
}

SDL_Texture* SpriteCache::Get(const std::string& name, float widthPx, float heightPx) {
  if (broken_.count(name)) return nullptr;
  // Rasterize with the file's own aspect and let the copy stretch it, so the
  // size bucket is a single number: the long side at the larger scale.
  const SpriteInfo& info = AssetLibrary::Info(name);
  float nativeW = std::max(info.size.x * AssetLibrary::kPixelsPerUnit, 1.f);
  float nativeH = std::max(info.size.y * AssetLibrary::kPixelsPerUnit, 1.f);
  float scale = std::max(std::fabs(widthPx) / nativeW, std::fabs(heightPx) / nativeH);
  int longSide = Bucket(scale * std::max(nativeW, nativeH));
  std::string key = name;
  key += '@';
  key += std::to_string(longSide);
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  const std::vector<char>* src = Source(name);
  if (!src) return nullptr;
  int w, h;
  if (nativeW >= nativeH) {
    w = longSide;
    h = std::max(1, static_cast<int>(std::lround(longSide * nativeH / nativeW)));
  } else {
    h = longSide;
    w = std::max(1, static_cast<int>(std::lround(longSide * nativeW / nativeH)));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(src->data(), static_cast<int>(src->size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  ++rasterizations_;
  if (!surface) {
    std::fprintf(stderr, "groove: cannot rasterize sprite %s: %s\n", name.c_str(), IMG_GetError());
    broken_.insert(name);
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Entry e;
  e.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
  SDL_FreeSurface(surface);
  if (!texture) {
    std::fprintf(stderr, "groove: cannot upload sprite %s: %s\n", name.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  e.texture = texture;
  e.lastUsed = frame_;
  bytes_ += e.bytes;
  textures_.emplace(std::move(key), e);
  return texture;
}

void SpriteCache::Evict(std::unordered_map<std::string, Entry>::iterator it) {
  SDL_DestroyTexture(it->second.texture);
  bytes_ -= it->second.bytes;
  textures_.erase(it);
}

void SpriteCache::EndFrame() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    auto next = std::next(it);
    if (frame_ - it->second.lastUsed > kIdleFrames) Evict(it);
    it = next;
  }
  if (bytes_ <= kBudgetBytes) return;
  // Over budget: the least recently drawn go first, but never what the
  // frame just drawn showed.
  std::vector<std::pair<uint64_t, std::string>> byAge;
  byAge.reserve(textures_.size());
  for (const auto& [key, e] : textures_) byAge.emplace_back(e.lastUsed, key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [lastUsed, key] : byAge) {
    if (bytes_ <= kBudgetBytes || lastUsed + 1 >= frame_) break;
    Evict(textures_.find(key));
  }
}

}  // namespace groove

// Sprite rasterization and the texture cache behind it.
#include "hosts/desktop/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/AssetLibrary.h"
#include "engine/core/SpriteInfo.h"
#include "hosts/desktop/CacheTrim.h"
#include "hosts/desktop/SurfaceBlender.h"

namespace groove {

SpriteCache::~SpriteCache() {
  for (auto& [key, e] : textures_) SurfaceBlender::Destroy(e.t.texture);
}

int SpriteCache::Bucket(float pixels) {
  if (!(pixels < static_cast<float>(kMaxSide))) return kMaxSide;  // huge, infinite or no number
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
  std::string path = assets_.Path("art/" + name + ".svg");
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

SpriteCache::Texture SpriteCache::Get(const std::string& name, float widthPx, float heightPx) {
  if (broken_.count(name)) return {};
  int exactW = std::clamp(static_cast<int>(std::lround(std::fabs(widthPx))), 1, kMaxSide);
  int exactH = std::clamp(static_cast<int>(std::lround(std::fabs(heightPx))), 1, kMaxSide);
  CacheKey exact;
  exact << name << '#' << exactW << 'x' << exactH;
  auto it = textures_.find(exact.view());
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.t;
  }
  auto seenIt = sizesSeen_.find(exact.view());
  if (seenIt == sizesSeen_.end()) seenIt = sizesSeen_.emplace(exact.view(), SizeSeen{}).first;
  SizeSeen& seen = seenIt->second;
  if (seen.lastFrame != frame_) {
    seen.streak = (seen.streak > 0 && seen.lastFrame + 1 == frame_) ? seen.streak + 1 : 1;
    seen.lastFrame = frame_;
  }
  if (seen.streak >= kSteadyFrames) {
    DropBucketsOf(name);  // first, so the two are never held at once
    return Rasterize(name, std::string(exact.view()), exactW, exactH);
  }

  // Rasterize with the file's own aspect and let the copy stretch it, so the
  // size bucket is a single number: the long side at the larger scale.
  const SpriteInfo& info = assets_.Info(name);
  float nativeW = std::max(info.size.x * AssetLibrary::kPixelsPerUnit, 1.f);
  float nativeH = std::max(info.size.y * AssetLibrary::kPixelsPerUnit, 1.f);
  float scale = std::max(std::fabs(widthPx) / nativeW, std::fabs(heightPx) / nativeH);
  int longSide = Bucket(scale * std::max(nativeW, nativeH));
  CacheKey key;
  key << name << '@' << longSide;
  it = textures_.find(key.view());
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.t;
  }
  int w, h;
  if (nativeW >= nativeH) {
    w = longSide;
    h = std::max(1, static_cast<int>(std::lround(longSide * nativeH / nativeW)));
  } else {
    h = longSide;
    w = std::max(1, static_cast<int>(std::lround(longSide * nativeW / nativeH)));
  }
  return Rasterize(name, std::string(key.view()), w, h);
}

namespace {
// Whether a 32-bit surface's alpha is 255 everywhere (a full-screen backdrop
// copied without blending costs a fraction of a blended one).
bool Opaque(const SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || !s->format->Amask) return false;
  const Uint32 mask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}
}  // namespace

SpriteCache::Texture SpriteCache::Rasterize(const std::string& name, std::string key, int w,
                                            int h) {
  const std::vector<char>* src = Source(name);
  if (!src) return {};
  SDL_RWops* rw = SDL_RWFromConstMem(src->data(), static_cast<int>(src->size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  ++rasterizations_;
  if (!surface) {
    std::fprintf(stderr, "groove: cannot rasterize sprite %s: %s\n", name.c_str(), IMG_GetError());
    broken_.insert(name);
    return {};
  }
  // The rasterizer writes RGBA bytes; in the window's own order (ARGB on
  // the usual desktop format) the software renderer blends without
  // swizzling every pixel, several times faster.
  // Swizzled in place: a full-screen sprite is megabytes, and a converted
  // copy beside it would be as many more at every rasterization.
  SDL_Surface* argb = nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->BytesPerPixel == 4 &&
      SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                        surface->pitch, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                        surface->pitch) == 0)
    argb = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                              surface->pitch, SDL_PIXELFORMAT_ARGB8888);
  // The rasterizer keeps the file's aspect; a sprite drawn at another one
  // (a button stretched a little) is stretched here once, so that its
  // texture is its size and every frame copies it plainly.
  SDL_Surface* picture = argb ? argb : surface;
  SDL_Surface* fitted = nullptr;
  if ((picture->w != w || picture->h != h) && picture->format->format == SDL_PIXELFORMAT_ARGB8888) {
    fitted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fitted && SDL_SoftStretchLinear(picture, nullptr, fitted, nullptr) == 0) {
      picture = fitted;
    } else if (fitted) {
      SDL_FreeSurface(fitted);
      fitted = nullptr;
    }
  }
  Entry e;
  e.t.opaque = Opaque(picture);
  e.t.texture = SurfaceBlender::Upload(renderer_, picture);
  e.t.width = picture->w;
  e.t.height = picture->h;
  e.bytes = static_cast<size_t>(picture->w) * static_cast<size_t>(picture->h) * 4;
  if (fitted) SDL_FreeSurface(fitted);
  if (argb) SDL_FreeSurface(argb);  // a view of the pixels: frees only itself
  SDL_FreeSurface(surface);
  if (!e.t.texture) {
    std::fprintf(stderr, "groove: cannot upload sprite %s: %s\n", name.c_str(), SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(e.t.texture, SDL_BLENDMODE_BLEND);
  e.lastUsed = frame_;
  bytes_ += e.bytes;
  return textures_.emplace(std::move(key), e).first->second.t;
}

void SpriteCache::DropBucketsOf(const std::string& name) {
  // The sprite's bucket textures drew it while its size was settling; the
  // exact one takes over, so those not drawn this frame by some other
  // sprite of the same name are let go now rather than after kIdleFrames
  // (a full-screen layer's bucket is several megabytes).
  for (auto it = textures_.begin(); it != textures_.end();) {
    auto next = std::next(it);
    const std::string& key = it->first;
    if (it->second.lastUsed != frame_ && key.size() > name.size() && key[name.size()] == '@' &&
        key.compare(0, name.size(), name) == 0)
      Evict(it);
    it = next;
  }
}

void SpriteCache::Evict(CacheMap<Entry>::iterator it) {
  if (evicted) evicted(it->second.t.texture);
  SurfaceBlender::Destroy(it->second.t.texture);
  bytes_ -= it->second.bytes;
  textures_.erase(it);
}

void SpriteCache::EndFrame() {
  ++frame_;
  // Only last frame's sizes can turn out steady; forget the rest.
  for (auto it = sizesSeen_.begin(); it != sizesSeen_.end();)
    it = it->second.lastFrame + 1 < frame_ ? sizesSeen_.erase(it) : std::next(it);
  TrimCache(
      textures_, frame_, kIdleFrames, [this](auto it) { Evict(it); },
      [this] { return bytes_ > kBudgetBytes; });
}

}  // namespace groove

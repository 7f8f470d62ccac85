// Rasterized sprites: each SVG under assets/art rendered at about the size
// it is shown at. Sizes are bucketed so a growing or pulsing sprite reuses a
// few textures instead of rasterizing every frame, and textures that have not
// been drawn for a while give their memory back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hosts/desktop/CacheKey.h"

namespace groove {

class AssetLibrary;

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, AssetLibrary& assets)
      : renderer_(renderer), assets_(assets) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  struct Texture {
    SDL_Texture* texture = nullptr;  // null when the sprite cannot be read (reported once)
    int width = 0, height = 0;       // its pixel size
    bool opaque = false;             // every pixel's alpha is whole: drawn without blending
  };
  // The texture to draw sprite `name` into a widthPx x heightPx rectangle.
  // A sprite shown at the same size kSteadyFrames frames running gets a
  // texture of exactly that size (a plain copy is much cheaper than a scaled one on
  // the software renderer); sizes that keep changing share size buckets.
  Texture Get(const std::string& name, float widthPx, float heightPx);

  // Called once per frame: drops textures over the memory budget, least
  // recently drawn first, and anything unused for a long time.
  void EndFrame();

  // The rasterization size for a requested long side, rounded up to a
  // step of an eighth of its power of two (16 px at least).
  static int Bucket(float pixels);

  // Told of each texture just before it is destroyed.
  std::function<void(SDL_Texture*)> evicted;

  size_t TextureCount() const { return textures_.size(); }
  size_t Bytes() const { return bytes_; }
  uint64_t Rasterizations() const { return rasterizations_; }

  // The software renderer keeps textures in main memory. A frame of the game
  // draws about 17 MB of them at 720 x 1280 (four full-screen sky layers,
  // the rest small), about 40 MB at 1080 x 1920: this keeps a little more
  // than that, so what a closed panel drew goes before memory grows.
  static constexpr size_t kBudgetBytes = 48u << 20;
  static constexpr uint64_t kIdleFrames = 600;
  static constexpr int kMaxSide = 4096;
  // Long enough that a slow zoom stays on buckets instead of rasterizing at
  // every whole-pixel step.
  static constexpr int kSteadyFrames = 8;

 private:
  struct Entry {
    Texture t;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  const std::vector<char>* Source(const std::string& name);
  Texture Rasterize(const std::string& name, std::string key, int w, int h);
  void Evict(CacheMap<Entry>::iterator it);
  void DropBucketsOf(const std::string& name);

  SDL_Renderer* renderer_;
  AssetLibrary& assets_;
  std::unordered_map<std::string, std::vector<char>> sources_;  // SVG bytes by name
  std::unordered_set<std::string> broken_;                      // reported already
  CacheMap<Entry> textures_;  // key: name '@' bucket, or name '#' w 'x' h
  struct SizeSeen {
    uint64_t lastFrame = 0;
    int streak = 0;  // frames running it was asked for
  };
  CacheMap<SizeSeen> sizesSeen_;  // by exact key
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  uint64_t rasterizations_ = 0;
};

}  // namespace groove

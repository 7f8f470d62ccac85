// Rasterized sprites: each SVG under assets/art rendered at about the size
// it is shown at. Sizes are bucketed so a growing or pulsing sprite reuses a
// few textures instead of rasterizing every frame, and textures that have not
// been drawn for a while give their memory back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace groove {

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The texture to draw sprite `name` into a widthPx x heightPx rectangle;
  // null when the sprite cannot be read (reported once per name).
  SDL_Texture* Get(const std::string& name, float widthPx, float heightPx);

  // Called once per frame: drops textures over the memory budget, least
  // recently drawn first, and anything unused for a long time.
  void EndFrame();

  // The rasterization size for a requested long side, rounded up to a
  // step of an eighth of its power of two (16 px at least).
  static int Bucket(float pixels);

  size_t TextureCount() const { return textures_.size(); }
  size_t Bytes() const { return bytes_; }
  uint64_t Rasterizations() const { return rasterizations_; }

  static constexpr size_t kBudgetBytes = 192u << 20;
  static constexpr uint64_t kIdleFrames = 600;
  static constexpr int kMaxSide = 4096;

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  const std::vector<char>* Source(const std::string& name);
  void Evict(std::unordered_map<std::string, Entry>::iterator it);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, std::vector<char>> sources_;  // SVG bytes by name
  std::unordered_set<std::string> broken_;                      // reported already
  std::unordered_map<std::string, Entry> textures_;             // key: name '@' bucket
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  uint64_t rasterizations_ = 0;
};

}  // namespace groove

// Rendered text labels. Text is rendered once in white and tinted when
// drawn, so a label that fades or changes colour keeps its texture; labels
// not drawn for a while are dropped, oldest first, to stay within budget.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "hosts/desktop/CacheKey.h"

namespace groove {

class TextCache {
 public:
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // regular/bold: font files; empty means the DejaVu fonts above.
  TextCache(SDL_Renderer* renderer, std::string regular = {}, std::string bold = {});
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Label {
    SDL_Texture* texture = nullptr;  // null: nothing to draw (empty text, no font)
    int width = 0, height = 0;
  };
  // alignH (-1, 0, 1) lines up the lines of a multi-line label.
  Label Get(const std::string& text, float sizePx, bool bold, int alignH);

  void EndFrame();
  size_t TextureCount() const { return labels_.size(); }

  static constexpr size_t kBudgetBytes = 32u << 20;
  static constexpr uint64_t kIdleFrames = 300;

 private:
  struct Entry {
    Label label;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int sizePx, bool bold);
  void Evict(CacheMap<Entry>::iterator it);

  SDL_Renderer* renderer_;
  std::string regularPath_, boldPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  bool fontReported_ = false;
  CacheMap<Entry> labels_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace groove

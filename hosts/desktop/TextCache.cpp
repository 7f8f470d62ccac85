// Text rendering with SDL_ttf and the label cache.
#include "hosts/desktop/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "hosts/desktop/CacheTrim.h"
#include "hosts/desktop/SurfaceBlender.h"

namespace groove {

TextCache::TextCache(SDL_Renderer* renderer, std::string regular, std::string bold)
    : renderer_(renderer),
      regularPath_(regular.empty() ? kRegularFont : std::move(regular)),
      boldPath_(bold.empty() ? kBoldFont : std::move(bold)) {
  // SDL_ttf may already be running, so it is started only if needed. If that fails the cache still
  // works, but Font returns null and labels come back without a texture.
  if (!TTF_WasInit() && TTF_Init() != 0)
    std::fprintf(stderr, "groove: text disabled, SDL_ttf: %s\n", TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, e] : labels_) SurfaceBlender::Destroy(e.label.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

// An opened font has a fixed size, so there is one per size and weight, kept until the cache is
// destroyed.
TTF_Font* TextCache::Font(int sizePx, bool bold) {
  auto key = std::make_pair(sizePx, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold ? boldPath_ : regularPath_;
  // SDL_ttf sizes are points at 72 dpi, which is one pixel per point.
  TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(path.c_str(), sizePx) : nullptr;
  // Only the first failure is printed, whichever font or size it concerns.
  if (!font && !fontReported_) {
    std::fprintf(stderr, "groove: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    fontReported_ = true;
  }
  // A null font is stored too, so a failed open is not repeated for that size and weight.
  fonts_.emplace(key, font);
  return font;
}

TextCache::Label TextCache::Get(const std::string& text, float sizePx, bool bold, int alignH) {
  if (text.empty() || !(sizePx >= 1)) return {};
  int size = std::clamp(static_cast<int>(std::lround(sizePx)), 1, 1000);
  CacheKey key;
  key << size << (bold ? 'b' : 'r') << static_cast<char>('1' + std::clamp(alignH, -1, 1)) << text;
  auto it = labels_.find(key.view());
  if (it != labels_.end()) {
    it->second.lastUsed = frame_;
    return it->second.label;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* font = Font(size, bold)) {
    TTF_SetFontWrappedAlign(font, alignH < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignH > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
    // Wrap length 0 breaks on '\n' only; layout inside the rect is ours.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (s) {
      e.label.texture = SurfaceBlender::Upload(renderer_, s);
      e.label.width = s->w;
      e.label.height = s->h;
      e.bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
      SDL_FreeSurface(s);
      if (e.label.texture) SDL_SetTextureBlendMode(e.label.texture, SDL_BLENDMODE_BLEND);
    }
  }
  // Failures (blank text) are cached too, so they are not retried each frame.
  bytes_ += e.bytes;
  return labels_.emplace(key.view(), e).first->second.label;
}

void TextCache::Evict(CacheMap<Entry>::iterator it) {
  SurfaceBlender::Destroy(it->second.label.texture);
  bytes_ -= it->second.bytes;
  labels_.erase(it);
}

// The budget test reads bytes_ afresh each time, so it sees what Evict has just released.
void TextCache::EndFrame() {
  ++frame_;
  TrimCache(
      labels_, frame_, kIdleFrames, [this](auto it) { Evict(it); },
      [this] { return bytes_ > kBudgetBytes; });
}

}  // namespace groove

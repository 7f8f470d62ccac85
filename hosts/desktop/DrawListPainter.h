// Draws the runtime's draw list with an SDL renderer: letterbox bars, the
// clear colour, then every item back to front. Owns the sprite and text
// caches, so one painter belongs to one renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"
#include "hosts/desktop/Letterbox.h"
#include "hosts/desktop/SpriteCache.h"
#include "hosts/desktop/SurfaceBlender.h"
#include "hosts/desktop/TextCache.h"
#include "hosts/desktop/TurnedSprites.h"

namespace groove {

class AssetLibrary;

class DrawListPainter {
 public:
  // assets: where the sprites drawn are read from (the runtime's library).
  DrawListPainter(SDL_Renderer* renderer, AssetLibrary& assets);
  ~DrawListPainter();
  DrawListPainter(const DrawListPainter&) = delete;
  DrawListPainter& operator=(const DrawListPainter&) = delete;

  // The list's items are in the box's pixels (the runtime's screen size is
  // the box's size), origin bottom-left.
  void Paint(const DrawList& list, const Letterbox& box);
  // Whether the last Paint drew this very picture: the same items (names and
  // texts by content, camera pictures by serial), clear colour and box. When
  // not, the Paint of that list right after keeps the items that matched.
  bool Shows(const DrawList& list, const Letterbox& box);
  // Paints the last painted picture again (after a present, for reading it).
  void PaintShown(const Letterbox& box);

  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }

 private:
  void DrawSprite(const DrawItem& item, float boxHeight);
  void DrawRect(const DrawItem& item, float boxHeight, Color color);
  void DrawText(const DrawItem& item, float boxHeight);
  void DrawCamera(const DrawItem& item, float boxHeight);
  void Copy(SDL_Texture* texture, const DrawItem& item, float boxHeight, Color color,
            bool pixelExact = false, bool opaque = false);

  // The rows of the box (its pixels, top-left origin) that the list's
  // backdrop leaves to the clear colour, at most kMostTiles + 1 bands.
  static constexpr size_t kMostTiles = 4;
  size_t ClearBands(const DrawList& list, const Letterbox& box, SDL_Rect* bands);
  void Remember(const DrawList& list, const Letterbox& box);
  void MakeVeil(int w, int h, Uint32 argb);

  SDL_Renderer* renderer_;
  SurfaceBlender blender_;
  TurnedSprites turned_;
  // The last picture painted, its names and texts held here (items point
  // into strings_), so that it survives the objects that drew it.
  DrawList shown_;
  std::vector<std::string> strings_;
  std::vector<std::uint64_t> cameraSerials_;
  Letterbox shownBox_;
  bool painted_ = false;
  // The list the last Shows found different and how many of its first items
  // were the same as the picture's; taken by the Paint of that list that follows.
  const DrawList* noted_ = nullptr;
  size_t sameUpTo_ = 0;
  SDL_Texture* white_ = nullptr;  // 1 x 1, tinted for turned rectangles
  // The last wide see-through fill, as a texture of its size and colour.
  static constexpr int kVeilArea = 256 * 256;
  SDL_Texture* veil_ = nullptr;
  int veilWidth_ = 0, veilHeight_ = 0;
  Uint32 veilColour_ = 0;

  SpriteCache sprites_;
  TextCache texts_;
  // The camera picture's texture, uploaded again only when a new picture came.
  SDL_Texture* camera_ = nullptr;
  int cameraWidth_ = 0, cameraHeight_ = 0;
  const void* cameraSource_ = nullptr;
  std::uint64_t cameraSerial_ = 0;
};

}  // namespace groove

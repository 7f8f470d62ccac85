// Draw list to SDL: y flips from the game's bottom-left origin to SDL's
// top-left, which also turns counter-clockwise degrees into SDL's clockwise.
#include "hosts/desktop/DrawListPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"

namespace groove {

namespace {

Uint8 Channel(float v) {
  // Clamping comes before the cast so an out-of-range value saturates instead of wrapping; 0.5
  // gives 127.5, which rounds to 128.
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// The modulation stays on the texture after a draw. White and cached textures are shared between
// items, so it has to be set anew before each copy.
void Tint(SDL_Texture* texture, Color c) {
  SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

struct Channels {
  std::uint8_t rgba[4];
};
Channels ChannelsOf(Color c) {
  return {{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}};
}

// Where a camera has no picture yet, a dark panel stands in for it.
constexpr Color kCameraPlaceholder{0.08f, 0.08f, 0.11f, 1};

}  // namespace

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, AssetLibrary& assets)
    : renderer_(renderer),
      blender_(renderer),
      turned_(renderer),
      sprites_(renderer, assets),
      texts_(renderer) {
  // A sprite texture that goes takes its turned pictures with it.
  sprites_.evicted = [this](SDL_Texture* t) { turned_.Forget(t); };
  white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (white_) {
    Uint32 pixel = 0xffffffffu;
    SDL_UpdateTexture(white_, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
}

DrawListPainter::~DrawListPainter() {
  if (white_) SDL_DestroyTexture(white_);
  if (camera_) SDL_DestroyTexture(camera_);
  if (veil_) SDL_DestroyTexture(veil_);
}

size_t DrawListPainter::ClearBands(const DrawList& list, const Letterbox& box, SDL_Rect* bands) {
  // The first items, while they are opaque unturned sprites as wide as the
  // box: a backdrop in tiles one above the other (the scrolling sky). A
  // pixel at each edge of a tile is left to the clear colour, so that no
  // rounding of their rectangles leaves a line of the last picture showing.
  struct Span {
    float lo, hi;  // game y, up
  };
  Span spans[kMostTiles];
  size_t tiles = 0;
  const float w = static_cast<float>(box.width), h = static_cast<float>(box.height);
  for (const DrawItem& item : list.items) {
    if (tiles == kMostTiles || item.kind != DrawItem::Kind::Sprite || !item.sprite ||
        item.sprite->empty() || item.rotation != 0 || item.flipX || item.flipY ||
        !(item.color == Color{1, 1, 1, 1}) || !(item.position.x <= -1) ||
        !(item.position.x + item.size.x >= w + 1))
      break;
    const SpriteCache::Texture t = sprites_.Get(*item.sprite, item.size.x, item.size.y);
    if (!t.texture || !t.opaque) break;
    spans[tiles++] = {item.position.y + 1, item.position.y + item.size.y - 1};
  }
  std::sort(spans, spans + tiles, [](const Span& a, const Span& b) { return a.lo < b.lo; });
  size_t count = 0;
  auto band = [&](float lo, float hi) {  // game y to the box's rows, top-left origin
    const int top = std::max(0, static_cast<int>(std::floor(h - hi)));
    const int bottom = std::min(box.height, static_cast<int>(std::ceil(h - lo)));
    if (bottom > top) bands[count++] = {0, top, box.width, bottom - top};
  };
  float covered = 0;  // from the bottom up to here
  for (size_t i = 0; i < tiles && covered < h; ++i) {
    if (spans[i].lo > covered) band(covered, spans[i].lo);
    covered = std::max(covered, spans[i].hi);
  }
  if (covered < h) band(covered, h);
  return count;
}

void DrawListPainter::Paint(const DrawList& list, const Letterbox& box) {
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Bars (a window outside the portrait shapes) show the sky, a shade
  // deeper than the game's so its edge still reads.
  SDL_SetRenderDrawColor(renderer_, Channel(list.clear.r * 0.8f), Channel(list.clear.g * 0.8f),
                         Channel(list.clear.b * 0.8f), 255);
  // The bars, then the clear colour where the game's backdrop does not
  // hide it (often nowhere: two full-screen fills under the sky cost a
  // third of what drawing the sky does).
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) {
    outW = box.x + box.width;
    outH = box.y + box.height;
  }
  const int below = box.y + box.height, right = box.x + box.width;
  const SDL_Rect bars[4] = {{0, 0, outW, box.y},
                            {0, below, outW, outH - below},
                            {0, box.y, box.x, box.height},
                            {right, box.y, outW - right, box.height}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);

  SDL_Rect view{box.x, box.y, box.width, box.height};
  SDL_RenderSetViewport(renderer_, &view);
  SDL_Rect clip{0, 0, box.width, box.height};
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetRenderDrawColor(renderer_, Channel(list.clear.r), Channel(list.clear.g),
                         Channel(list.clear.b), 255);
  SDL_Rect bands[kMostTiles + 1];
  const size_t bandCount = ClearBands(list, box, bands);
  if (bandCount) SDL_RenderFillRects(renderer_, bands, static_cast<int>(bandCount));
  blender_.Begin(view);

  float h = static_cast<float>(box.height);
  for (const DrawItem& item : list.items) {
    switch (item.kind) {
      case DrawItem::Kind::Sprite:
        DrawSprite(item, h);
        break;
      case DrawItem::Kind::Rect:
        DrawRect(item, h, item.color);
        break;
      case DrawItem::Kind::Text:
        DrawText(item, h);
        break;
      case DrawItem::Kind::CameraPicture:
        DrawCamera(item, h);
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  sprites_.EndFrame();
  texts_.EndFrame();
  turned_.EndFrame();
  if (&list != &shown_) Remember(list, box);
}

namespace {
const std::string* Named(const DrawItem& item) {
  return item.kind == DrawItem::Kind::Sprite ? item.sprite
         : item.kind == DrawItem::Kind::Text ? item.text
                                             : nullptr;
}
std::uint64_t SerialOf(const DrawItem& item) {
  if (item.kind != DrawItem::Kind::CameraPicture || !item.camera) return 0;
  // A camera with no picture yet shows the placeholder: serial 0 never names a picture.
  return item.camera->pixels() ? item.camera->pictureSerial() + 1 : 0;
}
bool SameLook(const DrawItem& a, const DrawItem& b) {
  return a.kind == b.kind && a.camera == b.camera && a.position == b.position && a.size == b.size &&
         a.pivot == b.pivot && a.rotation == b.rotation && a.flipX == b.flipX &&
         a.flipY == b.flipY && a.color == b.color && a.fontSize == b.fontSize &&
         a.alignH == b.alignH && a.alignV == b.alignV && a.bold == b.bold;
}
}  // namespace

void DrawListPainter::Remember(const DrawList& list, const Letterbox& box) {
  // Copies into the room of the last picture: a steady frame allocates nothing.
  // Right after a Shows of this list, its first items that were found the
  // same as the last picture's are left as they are.
  const size_t n = list.items.size();
  size_t from = noted_ == &list ? std::min(sameUpTo_, n) : 0;
  noted_ = nullptr;
  shown_.screenWidth = list.screenWidth;
  shown_.screenHeight = list.screenHeight;
  shown_.clear = list.clear;
  // More names than before may move the held strings: every item points anew.
  if (strings_.size() < n) {
    strings_.resize(n);
    from = 0;
  }
  shown_.items.resize(n);
  std::copy(list.items.begin() + static_cast<std::ptrdiff_t>(from), list.items.end(),
            shown_.items.begin() + static_cast<std::ptrdiff_t>(from));
  cameraSerials_.resize(n);
  for (size_t i = from; i < n; ++i) {
    DrawItem& item = shown_.items[i];
    const std::string* name = Named(item);
    if (name) strings_[i] = *name;
    if (item.kind == DrawItem::Kind::Sprite) item.sprite = name ? &strings_[i] : nullptr;
    if (item.kind == DrawItem::Kind::Text) item.text = name ? &strings_[i] : nullptr;
    cameraSerials_[i] = SerialOf(item);
  }
  shownBox_ = box;
  painted_ = true;
}

bool DrawListPainter::Shows(const DrawList& list, const Letterbox& box) {
  noted_ = nullptr;
  sameUpTo_ = 0;
  if (!painted_) return false;
  const size_t common = std::min(list.items.size(), shown_.items.size());
  for (; sameUpTo_ < common; ++sameUpTo_) {
    const DrawItem& now = list.items[sameUpTo_];
    const DrawItem& then = shown_.items[sameUpTo_];
    if (!SameLook(now, then) || SerialOf(now) != cameraSerials_[sameUpTo_]) break;
    const std::string* a = Named(now);
    const std::string* b = Named(then);
    if ((a == nullptr) != (b == nullptr) || (a && *a != *b)) break;
  }
  const bool same = sameUpTo_ == list.items.size() && list.items.size() == shown_.items.size() &&
                    box.x == shownBox_.x && box.y == shownBox_.y && box.width == shownBox_.width &&
                    box.height == shownBox_.height && list.clear == shown_.clear;
  // A picture that differs is painted next: how far it matches is noted
  // for that Paint (a list that matched may change before it is painted).
  if (!same) noted_ = &list;
  return same;
}

void DrawListPainter::PaintShown(const Letterbox& box) {
  if (painted_) Paint(shown_, box);
}

void DrawListPainter::Copy(SDL_Texture* texture, const DrawItem& item, float boxHeight, Color color,
                           bool pixelExact, bool opaque) {
  if (!texture || color.a <= 0 || item.size.x <= 0 || item.size.y <= 0) return;
  float w = item.size.x, hh = item.size.y;
  Vec2 pos = item.position, pivot = item.pivot;
  // A flip mirrors about the pivot, as a negative scale does in the world,
  // so a flipped sprite stays on its anchor point.
  int flip = SDL_FLIP_NONE;
  if (item.flipX) {
    pos.x += (2 * pivot.x - 1) * w;
    pivot.x = 1 - pivot.x;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (item.flipY) {
    pos.y += (2 * pivot.y - 1) * hh;
    pivot.y = 1 - pivot.y;
    flip |= SDL_FLIP_VERTICAL;
  }
  SDL_FRect dst{pos.x, boxHeight - (pos.y + hh), w, hh};
  if (pixelExact) {
    // The texture is this size already: whole pixels keep it a plain copy.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    dst.w = std::round(w);
    dst.h = std::round(hh);
  }
  if (item.rotation == 0 && flip == SDL_FLIP_NONE && pixelExact &&
      blender_.Copy(texture, static_cast<int>(dst.x), static_cast<int>(dst.y),
                    ChannelsOf(color).rgba, opaque))
    return;
  Tint(texture, color);
  if (item.rotation == 0 && flip == SDL_FLIP_NONE) {
    // Opaque and unturned: a plain copy, nothing under it shows.
    const bool blend = !opaque || color.a < 1;
    if (!blend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    if (!blend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_FPoint centre{pivot.x * w, (1 - pivot.y) * hh};
  if (blender_.active()) {
    const TurnedSprites::Turned turned =
        turned_.Get(texture, dst, centre, -static_cast<double>(item.rotation), flip);
    if (turned.texture &&
        blender_.Copy(turned.texture, turned.x, turned.y, ChannelsOf(color).rgba, false))
      return;
  }
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -static_cast<double>(item.rotation), &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

void DrawListPainter::DrawSprite(const DrawItem& item, float boxHeight) {
  if (!item.sprite || item.sprite->empty()) return;
  SpriteCache::Texture t = sprites_.Get(*item.sprite, item.size.x, item.size.y);
  bool exact = t.width == std::lround(item.size.x) && t.height == std::lround(item.size.y);
  Copy(t.texture, item, boxHeight, item.color, exact, t.opaque);
}

void DrawListPainter::DrawCamera(const DrawItem& item, float boxHeight) {
  const CameraTexture* cam = item.camera;
  const std::uint8_t* pixels = cam ? cam->pixels() : nullptr;
  const int w = cam ? cam->width() : 0, h = cam ? cam->height() : 0;
  if (!pixels || w <= 0 || h <= 0) {
    Color c = kCameraPlaceholder;
    // The item's own alpha is kept, so the panel fades just as the picture would.
    c.a = item.color.a;
    DrawRect(item, boxHeight, c);
    return;
  }
  // One texture serves whichever camera is drawn and is rebuilt only when the picture size
  // changes.
  if (!camera_ || w != cameraWidth_ || h != cameraHeight_) {
    if (camera_) SDL_DestroyTexture(camera_);
    camera_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    cameraWidth_ = w;
    cameraHeight_ = h;
    // The new texture holds no picture yet. Forgetting the source forces the upload below even
    // when the serial has not moved.
    cameraSource_ = nullptr;
    if (!camera_) return;
    SDL_SetTextureBlendMode(camera_, SDL_BLENDMODE_BLEND);
  }
  // The serial is compared together with the camera it came from, since two cameras could have
  // reached the same number.
  if (cam != cameraSource_ || cam->pictureSerial() != cameraSerial_) {
    SDL_UpdateTexture(camera_, nullptr, pixels, w * 4);
    cameraSource_ = cam;
    cameraSerial_ = cam->pictureSerial();
  }
  Copy(camera_, item, boxHeight, item.color);
}

void DrawListPainter::DrawRect(const DrawItem& item, float boxHeight, Color color) {
  if (item.rotation != 0) {
    Copy(white_, item, boxHeight, color);  // turned: the tinted white texture turns with it
    return;
  }
  if (color.a <= 0 || item.size.x <= 0 || item.size.y <= 0) return;
  SDL_FRect dst{item.position.x, boxHeight - (item.position.y + item.size.y), item.size.x,
                item.size.y};
  // Whole pixels as the renderer takes them (truncated, at least one).
  if (color.a < 1 &&
      blender_.Fill({static_cast<int>(dst.x), static_cast<int>(dst.y),
                     std::max(static_cast<int>(dst.w), 1), std::max(static_cast<int>(dst.h), 1)},
                    ChannelsOf(color).rgba))
    return;
  const int w = static_cast<int>(std::lround(item.size.x));
  const int h = static_cast<int>(std::lround(item.size.y));
  if (color.a < 1 && w * h >= kVeilArea) {
    // A wide see-through fill (the dimming under a panel): a texture of its
    // colour, alpha and size blends faster than a blended fill.
    const Uint32 argb = Uint32{Channel(color.a)} << 24 | Uint32{Channel(color.r)} << 16 |
                        Uint32{Channel(color.g)} << 8 | Uint32{Channel(color.b)};
    if (!veil_ || w != veilWidth_ || h != veilHeight_ || argb != veilColour_) MakeVeil(w, h, argb);
    if (veil_) {
      SDL_FRect at{std::round(dst.x), std::round(dst.y), static_cast<float>(w),
                   static_cast<float>(h)};
      SDL_RenderCopyF(renderer_, veil_, nullptr, &at);
      return;
    }
  }
  // A fill, not a stretched texture: the software renderer blends a fill in
  // a fraction of the time of a scaled copy.
  SDL_SetRenderDrawBlendMode(renderer_, color.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b),
                         Channel(color.a));
  SDL_RenderFillRectF(renderer_, &dst);
}

void DrawListPainter::MakeVeil(int w, int h, Uint32 argb) {
  if (veil_) SDL_DestroyTexture(veil_);
  veil_ = nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_FillRect(s, nullptr, argb);
  veil_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!veil_) return;
  SDL_SetTextureBlendMode(veil_, SDL_BLENDMODE_BLEND);
  veilWidth_ = w;
  veilHeight_ = h;
  veilColour_ = argb;
}

void DrawListPainter::DrawText(const DrawItem& item, float boxHeight) {
  if (!item.text || item.color.a <= 0) return;
  TextCache::Label label = texts_.Get(*item.text, item.fontSize, item.bold, item.alignH);
  if (!label.texture) return;
  float lw = static_cast<float>(label.width), lh = static_cast<float>(label.height);
  // The label's bottom-left inside the item's rectangle (y up).
  float x = item.alignH < 0   ? item.position.x
            : item.alignH > 0 ? item.position.x + item.size.x - lw
                              : item.position.x + (item.size.x - lw) / 2;
  float y = item.alignV < 0   ? item.position.y
            : item.alignV > 0 ? item.position.y + item.size.y - lh
                              : item.position.y + (item.size.y - lh) / 2;
  SDL_FRect dst{std::round(x), std::round(boxHeight - (y + lh)), lw, lh};
  if (item.rotation == 0 &&
      blender_.Copy(label.texture, static_cast<int>(dst.x), static_cast<int>(dst.y),
                    ChannelsOf(item.color).rgba, false))
    return;
  Tint(label.texture, item.color);
  if (item.rotation == 0) {
    SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
    return;
  }
  // Rotate about the item's pivot, wherever the label sits in the rect.
  float px = item.position.x + item.pivot.x * item.size.x;
  float py = boxHeight - (item.position.y + item.pivot.y * item.size.y);
  SDL_FPoint centre{px - dst.x, py - dst.y};
  SDL_RenderCopyExF(renderer_, label.texture, nullptr, &dst, -static_cast<double>(item.rotation),
                    &centre, SDL_FLIP_NONE);
}

}  // namespace groove

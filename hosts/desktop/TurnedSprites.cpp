// Turning a sprite's pixels: each pixel of the turned picture samples the
// source where it comes from, bilinearly, weighted by alpha so that the
// edges do not darken.
#include "hosts/desktop/TurnedSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hosts/desktop/SurfaceBlender.h"

namespace groove {

TurnedSprites::~TurnedSprites() {
  for (Slot& s : slots_) SurfaceBlender::Destroy(s.texture);
}

void TurnedSprites::Forget(SDL_Texture* source) {
  for (Slot& s : slots_)
    if (s.key.source == source) {
      s.key = {};
      s.lastUsed = 0;
    }
}

TurnedSprites::Turned TurnedSprites::Get(SDL_Texture* source, const SDL_FRect& dst,
                                         SDL_FPoint centre, double degrees, int flip) {
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (!source || !(dst.w >= 1) || !(dst.h >= 1) ||
      SDL_QueryTexture(source, &format, &access, &tw, &th) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return {};
  // The step: rounding to the nearest one turns the farthest corner by at
  // most half a step, kMaxShift pixels along its arc.
  double reach = 0;
  for (float x : {-centre.x, dst.w - centre.x})
    for (float y : {-centre.y, dst.h - centre.y})
      reach = std::max(reach, std::hypot(double{x}, double{y}));
  const double step = 2 * kMaxShift / std::max(reach, 1.0);
  const double radians = degrees * std::numbers::pi / 180;
  if (!(std::fabs(radians) < 1e6)) return {};
  const Key key{source,
                static_cast<int>(std::lround(dst.w)),
                static_cast<int>(std::lround(dst.h)),
                static_cast<int>(std::lround(centre.x * 4)),
                static_cast<int>(std::lround(centre.y * 4)),
                std::lround(radians / step),
                flip};
  // Where the centre lands; the picture is made about a whole pixel.
  const int px = static_cast<int>(std::lround(dst.x + centre.x));
  const int py = static_cast<int>(std::lround(dst.y + centre.y));
  // A miss takes the slot of this sprite at another angle, if not drawn
  // this frame (a turning sprite keeps one slot and its texture), else the
  // least recently drawn.
  Slot* oldest = &slots_[0];
  Slot* before = nullptr;
  for (Slot& s : slots_) {
    if (s.texture && s.key == key) {
      s.lastUsed = frame_;
      return {s.texture, px + s.x, py + s.y};
    }
    if (s.lastUsed < oldest->lastUsed) oldest = &s;
    Key other = s.key;
    other.step = key.step;
    if (s.texture && other == key && s.lastUsed != frame_) before = &s;
  }
  if (before) oldest = before;
  if (oldest->lastUsed == frame_) return {};  // every slot is drawn this frame

  // The turned rectangle's bounds about the centre, in whole pixels.
  const double turn = static_cast<double>(key.step) * step;
  const double c = std::cos(turn), s = std::sin(turn);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (float x : {-centre.x, dst.w - centre.x})
    for (float y : {-centre.y, dst.h - centre.y}) {
      const double tx = x * c - y * s, ty = x * s + y * c;
      minX = first ? tx : std::min(minX, tx);
      maxX = first ? tx : std::max(maxX, tx);
      minY = first ? ty : std::min(minY, ty);
      maxY = first ? ty : std::max(maxY, ty);
      first = false;
    }
  const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
  const int w = static_cast<int>(std::ceil(maxX)) - x0, h = static_cast<int>(std::ceil(maxY)) - y0;
  if (w <= 0 || h <= 0 || w * h > kMaxArea) return {};
  // A slot's texture holds the sprite at any angle about this centre (a
  // square as wide as the circle its corners sweep), in steps of kRoom
  // pixels a side, the picture at its top-left and the rest clear (skipped
  // when drawn): a turning sprite keeps its slot's texture, where one made
  // to each angle's bounds would be made again as the bounds grow. A long,
  // thin sprite whose square would be too large gets its bounds only.
  int side = 2 * static_cast<int>(std::ceil(reach));
  if (side * side > 2 * kMaxArea) side = 0;
  const int wantW = std::max(w, side), wantH = std::max(h, side);
  const bool fits = oldest->texture && oldest->w >= w && oldest->h >= h &&
                    oldest->w < wantW + kRoom && oldest->h < wantH + kRoom;
  if (!fits) {
    SurfaceBlender::Destroy(oldest->texture);
    oldest->w = (wantW + kRoom - 1) / kRoom * kRoom;
    oldest->h = (wantH + kRoom - 1) / kRoom * kRoom;
    oldest->texture = SurfaceBlender::MakeStreaming(renderer_, oldest->w, oldest->h);
    oldest->key = {};
    oldest->drawnW = oldest->w;  // a new texture's pixels are cleared at the first draw
    oldest->drawnH = oldest->h;
    if (!oldest->texture) return {};
  }
  oldest->pw = w;
  oldest->ph = h;
  oldest->x = x0;
  oldest->y = y0;
  if (!Draw(*oldest, source, dst, centre, turn, flip)) {
    oldest->key = {};
    return {};
  }
  oldest->key = key;
  oldest->lastUsed = frame_;
  return {oldest->texture, px + x0, py + y0};
}

bool TurnedSprites::Draw(Slot& slot, SDL_Texture* source, const SDL_FRect& dst, SDL_FPoint centre,
                         double radians, int flip) {
  int tw = 0, th = 0;
  SDL_QueryTexture(source, nullptr, nullptr, &tw, &th);
  void* in = nullptr;
  void* out = nullptr;
  int inPitch = 0, outPitch = 0;
  if (SDL_LockTexture(source, nullptr, &in, &inPitch) != 0) return false;
  if (SDL_LockTexture(slot.texture, nullptr, &out, &outPitch) != 0) {
    SDL_UnlockTexture(source);
    return false;
  }
  auto texel = [&](int x, int y) -> std::uint32_t {
    if (x < 0 || y < 0 || x >= tw || y >= th) return 0;  // outside: clear
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(in) +
                                                  static_cast<std::ptrdiff_t>(y) * inPitch)[x];
  };
  const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  const float scaleX = static_cast<float>(tw) / dst.w, scaleY = static_cast<float>(th) / dst.h;
  // The picture is resampled; what the last one wrote beyond it is cleared.
  const int rows = std::max(slot.ph, slot.drawnH), cols = std::max(slot.pw, slot.drawnW);
  for (int j = 0; j < rows; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) +
                                                 static_cast<std::ptrdiff_t>(j) * outPitch);
    const float qy = static_cast<float>(slot.y + j) + 0.5f;
    if (j >= slot.ph) {
      std::fill(row, row + cols, 0u);
      continue;
    }
    std::fill(row + slot.pw, row + cols, 0u);
    for (int i = 0; i < slot.pw; ++i) {
      // Back from the turned picture to the rectangle, then into the texture.
      const float qx = static_cast<float>(slot.x + i) + 0.5f;
      float u = qx * c + qy * s + centre.x, v = -qx * s + qy * c + centre.y;
      if (flip & SDL_FLIP_HORIZONTAL) u = dst.w - u;
      if (flip & SDL_FLIP_VERTICAL) v = dst.h - v;
      const float fx = u * scaleX - 0.5f, fy = v * scaleY - 0.5f;
      const float bx = std::floor(fx), by = std::floor(fy);
      const int ix = static_cast<int>(bx), iy = static_cast<int>(by);
      if (ix < -1 || iy < -1 || ix >= tw || iy >= th) {
        row[i] = 0;
        continue;
      }
      const float ax = fx - bx, ay = fy - by;
      const std::uint32_t taps[4] = {texel(ix, iy), texel(ix + 1, iy), texel(ix, iy + 1),
                                     texel(ix + 1, iy + 1)};
      const float weights[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
      float alpha = 0, sum[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const float wa = weights[k] * static_cast<float>(taps[k] >> 24);
        alpha += wa;
        for (int ch = 0; ch < 3; ++ch)
          sum[ch] += wa * static_cast<float>((taps[k] >> (8 * ch)) & 0xff);
      }
      std::uint32_t pixel = 0;
      if (alpha > 0.5f) {
        pixel = static_cast<std::uint32_t>(std::lround(std::min(alpha, 255.f))) << 24;
        for (int ch = 0; ch < 3; ++ch)
          pixel |= static_cast<std::uint32_t>(std::lround(std::min(sum[ch] / alpha, 255.f)))
                   << (8 * ch);
      }
      row[i] = pixel;
    }
  }
  slot.drawnW = slot.pw;
  slot.drawnH = slot.ph;
  SDL_UnlockTexture(slot.texture);
  SDL_UnlockTexture(source);
  SurfaceBlender::Changed(slot.texture);
  return true;
}

}  // namespace groove

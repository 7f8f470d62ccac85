// Blending into the software renderer's surface, SSE2 where the compiler has it.
#include "hosts/desktop/SurfaceBlender.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace groove {

namespace {

// x / 255, rounded, for x up to 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, const std::uint8_t tint[4]) {
  // Channels in memory order: blue, green, red, alpha; tint is r, g, b, a.
  const std::uint32_t mod[4] = {tint[2], tint[1], tint[0], tint[3]};
  std::uint32_t sc[4];
  for (int c = 0; c < 4; ++c) sc[c] = Div255(((s >> (8 * c)) & 0xff) * mod[c]);
  const std::uint32_t a = sc[3], inv = 255 - a;
  sc[3] = 255;  // alpha composes as a colour of full value would
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= Div255(sc[c] * a + ((d >> (8 * c)) & 0xff) * inv) << (8 * c);
  return out;
}

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
// Two pixels, widened to 16 bits a channel: each pixel's alpha in all four of its lanes.
inline __m128i AlphaOf(__m128i px) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xff), 0xff);
}
// Source over destination for two widened pixels; src's alpha lanes read 255.
inline __m128i Over(__m128i src, __m128i alpha, __m128i dst) {
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return Div255x8(_mm_add_epi16(_mm_mullo_epi16(src, alpha), _mm_mullo_epi16(dst, inv)));
}
#endif

// What a texture's runs of kChunk pixels hold, row by row.
enum : std::uint8_t { kClear, kOpaque, kMixed };
struct Coverage {
  int chunksPerRow = 0;
  std::vector<std::uint8_t> chunks;
};

// Maps w x h pixels (pitch bytes a row) into `map`, reusing its room.
void MapCoverage(const void* pixels, int pitch, int w, int h, Coverage& map) {
  map.chunksPerRow = (w + SurfaceBlender::kChunk - 1) / SurfaceBlender::kChunk;
  map.chunks.resize(static_cast<size_t>(map.chunksPerRow) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int c = 0; c < map.chunksPerRow; ++c) {
      const int from = c * SurfaceBlender::kChunk, to = std::min(from + SurfaceBlender::kChunk, w);
      bool clear = true, opaque = true;
      for (int x = from; x < to; ++x) {
        const std::uint32_t a = row[x] >> 24;
        clear = clear && a == 0;
        opaque = opaque && a == 255;
      }
      map.chunks[static_cast<size_t>(y) * static_cast<size_t>(map.chunksPerRow) +
                 static_cast<size_t>(c)] = clear    ? kClear
                                           : opaque ? kOpaque
                                                    : kMixed;
    }
  }
}

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SurfaceBlender::SurfaceBlender(SDL_Renderer* renderer)
    : renderer_(renderer), software_(IsSoftware(renderer)) {}

SDL_Texture* SurfaceBlender::MakeStreaming(SDL_Renderer* renderer, int w, int h) {
  if (!IsSoftware(renderer)) return nullptr;
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return nullptr;
  SDL_SetTextureUserData(t, new Coverage);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void SurfaceBlender::Changed(SDL_Texture* texture) {
  auto* map = static_cast<Coverage*>(SDL_GetTextureUserData(texture));
  void* pixels = nullptr;
  int pitch = 0, w = 0, h = 0;
  if (!map || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
      SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
    return;
  MapCoverage(pixels, pitch, w, h, *map);
  SDL_UnlockTexture(texture);
}

SDL_Texture* SurfaceBlender::Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* t = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? MakeStreaming(renderer, surface->w, surface->h)
                       : nullptr;
  if (!t) return SDL_CreateTextureFromSurface(renderer, surface);
  if (SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
    Destroy(t);
    return nullptr;
  }
  Changed(t);
  return t;
}

void SurfaceBlender::Destroy(SDL_Texture* texture) {
  if (!texture) return;
  delete static_cast<Coverage*>(SDL_GetTextureUserData(texture));
  SDL_DestroyTexture(texture);
}

bool SurfaceBlender::Begin(const SDL_Rect& clip) {
  pixels_ = nullptr;
  if (!software_ || SDL_GetRenderTarget(renderer_)) return false;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || SDL_MUSTLOCK(surface) || !surface->pixels) return false;
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&clip, &whole, &clip_)) clip_ = {clip.x, clip.y, 0, 0};
  pixels_ = surface->pixels;
  pitch_ = surface->pitch;
  origin_ = {clip.x, clip.y};
  return true;
}

bool SurfaceBlender::Clip(int x, int y, int w, int h, SDL_Rect& out) const {
  const SDL_Rect r{origin_.x + x, origin_.y + y, w, h};
  return SDL_IntersectRect(&r, &clip_, &out) == SDL_TRUE;
}

bool SurfaceBlender::Copy(SDL_Texture* texture, int x, int y, const std::uint8_t tint[4],
                          bool opaque) {
  if (!pixels_ || !texture) return false;
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  if (tint[3] == 0) return true;
  SDL_Rect area;
  if (!Clip(x, y, w, h, area)) return true;  // nothing of it shows
  void* texels = nullptr;
  int texPitch = 0;
  if (SDL_LockTexture(texture, nullptr, &texels, &texPitch) != 0) return false;
  SDL_RenderFlush(renderer_);  // what the renderer holds goes under this
  const int sx = area.x - (origin_.x + x), sy = area.y - (origin_.y + y);
  const bool plain = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;
  const auto* map = static_cast<const Coverage*>(SDL_GetTextureUserData(texture));
  const int end = sx + area.w;
  for (int row = 0; row < area.h; ++row) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(texels) +
                                               static_cast<std::ptrdiff_t>(sy + row) * texPitch);
    std::uint32_t* dst = Row(area.y + row) + area.x;  // where src's pixel sx goes
    if (!map) {
      if (opaque && plain)
        std::memcpy(dst, src + sx, static_cast<size_t>(area.w) * 4);
      else
        BlendRow(src + sx, dst, area.w, tint);
      continue;
    }
    // Runs of chunks alike: the clear skipped, the opaque copied.
    const std::uint8_t* chunks =
        map->chunks.data() + static_cast<size_t>(sy + row) * static_cast<size_t>(map->chunksPerRow);
    for (int at = sx; at < end;) {
      const std::uint8_t kind = chunks[at / kChunk];
      int to = std::min((at / kChunk + 1) * kChunk, end);
      while (to < end && chunks[to / kChunk] == kind) to = std::min(to + kChunk, end);
      if (kind == kOpaque && plain)
        std::memcpy(dst + (at - sx), src + at, static_cast<size_t>(to - at) * 4);
      else if (kind != kClear)
        BlendRow(src + at, dst + (at - sx), to - at, tint);
      at = to;
    }
  }
  SDL_UnlockTexture(texture);
  return true;
}

bool SurfaceBlender::Fill(const SDL_Rect& rect, const std::uint8_t colour[4]) {
  if (!pixels_) return false;
  if (colour[3] == 0) return true;
  SDL_Rect area;
  if (!Clip(rect.x, rect.y, rect.w, rect.h, area)) return true;
  SDL_RenderFlush(renderer_);
  for (int row = 0; row < area.h; ++row) FillRow(Row(area.y + row) + area.x, area.w, colour);
  return true;
}

void SurfaceBlender::BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n,
                              const std::uint8_t tint[4]) {
  int i = 0;
#if defined(__SSE2__)
  const bool plain = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  // Per pixel lanes blue, green, red, alpha.
  const __m128i mod =
      _mm_setr_epi16(tint[2], tint[1], tint[0], tint[3], tint[2], tint[1], tint[0], tint[3]);
  const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m128i fullAlpha = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;  // clear
    if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);  // opaque
      continue;
    }
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    if (!plain) {
      lo = Div255x8(_mm_mullo_epi16(lo, mod));
      hi = Div255x8(_mm_mullo_epi16(hi, mod));
    }
    const __m128i aLo = AlphaOf(lo), aHi = AlphaOf(hi);
    lo = _mm_or_si128(_mm_and_si128(lo, colourLanes), fullAlpha);
    hi = _mm_or_si128(_mm_and_si128(hi, colourLanes), fullAlpha);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i outLo = Over(lo, aLo, _mm_unpacklo_epi8(d, zero));
    const __m128i outHi = Over(hi, aHi, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(outLo, outHi));
  }
#endif
  for (; i < n; ++i) {
    if ((src[i] >> 24) == 0) continue;
    dst[i] = BlendPixel(src[i], dst[i], tint);
  }
}

void SurfaceBlender::FillRow(std::uint32_t* dst, int n, const std::uint8_t colour[4]) {
  const std::uint32_t a = colour[3], inv = 255 - a;
  // Memory order blue, green, red, alpha; the alpha channel composes as a colour of 255.
  const std::uint32_t premul[4] = {colour[2] * a, colour[1] * a, colour[0] * a, 255 * a};
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i add = _mm_setr_epi16(static_cast<short>(premul[0]), static_cast<short>(premul[1]),
                                     static_cast<short>(premul[2]), static_cast<short>(premul[3]),
                                     static_cast<short>(premul[0]), static_cast<short>(premul[1]),
                                     static_cast<short>(premul[2]), static_cast<short>(premul[3]));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(inv));
  for (; i + 4 <= n; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo =
        Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), add));
    const __m128i hi =
        Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), add));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
      out |= Div255(premul[c] + ((dst[i] >> (8 * c)) & 0xff) * inv) << (8 * c);
    dst[i] = out;
  }
}

}  // namespace groove

// Draws straight into the software renderer's window surface: unturned
// copies of sprites and labels at their own size, and see-through fills,
// blended four pixels at a time. SDL's own software blits of these go a pixel
// at a time (and through a generic loop when tinted), which made the bulk of
// a frame's cost; everything else (turned, stretched, flipped, other
// formats, a GL renderer) still goes through the renderer.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace groove {

class SurfaceBlender {
 public:
  explicit SurfaceBlender(SDL_Renderer* renderer);

  // A texture made from an ARGB8888 surface; on the software renderer a
  // streaming one, whose pixels the blender can read where they are, with a
  // map of which runs of kChunk pixels are clear, opaque or mixed: a copy
  // skips the clear ones without reading them (most of a layer of clouds or
  // notes) and copies the opaque ones. Textures made here go by Destroy.
  static SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface);
  static void Destroy(SDL_Texture* texture);
  // A blank streaming ARGB8888 texture of the software renderer, to be
  // written through SDL_LockTexture, and Changed once written (which maps
  // it anew). Null on another renderer.
  static SDL_Texture* MakeStreaming(SDL_Renderer* renderer, int w, int h);
  static void Changed(SDL_Texture* texture);
  static constexpr int kChunk = 16;  // pixels: a cache line

  // Starts a picture clipped to `clip` (window pixels), whose origin the
  // positions given below are relative to. False, and every call below
  // declines, when there is no surface to draw on (not the software
  // renderer, a render target, an unknown pixel format).
  bool Begin(const SDL_Rect& clip);
  bool active() const { return pixels_ != nullptr; }

  // Copies a streaming ARGB8888 texture with its top-left at (x, y), tinted
  // by (r, g, b, a) as the renderer's colour and alpha mods would. opaque:
  // every pixel of the texture is, so with no tint it is a plain copy.
  // False (nothing drawn) where the blender cannot draw it.
  bool Copy(SDL_Texture* texture, int x, int y, const std::uint8_t tint[4], bool opaque);
  // Blends a fill of (r, g, b) at alpha a over the rectangle.
  bool Fill(const SDL_Rect& rect, const std::uint8_t colour[4]);

  // The kernels, on n pixels of ARGB8888 (or the window's XRGB8888, the
  // same bytes): source over destination, channel by channel
  // out = (src * a + dst * (255 - a)) / 255 with a the source's alpha
  // (after the tint), rounded; the alpha channel composes as alpha does.
  static void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n,
                       const std::uint8_t tint[4]);
  static void FillRow(std::uint32_t* dst, int n, const std::uint8_t colour[4]);

 private:
  // The rectangle at (x, y) of w x h (relative to the picture's origin) in
  // the surface's pixels, clipped; false when nothing of it is left.
  bool Clip(int x, int y, int w, int h, SDL_Rect& out) const;
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels_) +
                                            static_cast<std::ptrdiff_t>(y) * pitch_);
  }

  SDL_Renderer* renderer_;
  bool software_;
  void* pixels_ = nullptr;
  int pitch_ = 0;
  SDL_Rect clip_{0, 0, 0, 0};  // in the surface's pixels
  SDL_Point origin_{0, 0};
};

}  // namespace groove

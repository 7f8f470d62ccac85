// Turned (and flipped) sprites on the software renderer, kept from frame to
// frame. The renderer would turn a sprite anew at every draw (a resample and
// a surface of its own each time: the drifting plane alone cost 0.4 ms a
// frame); here a turned picture is kept for an angle step small enough that
// no pixel of the sprite is more than a quarter of a pixel from where the
// exact angle puts it, and reused while the angle stays in that step.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

namespace groove {

class TurnedSprites {
 public:
  explicit TurnedSprites(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TurnedSprites();
  TurnedSprites(const TurnedSprites&) = delete;
  TurnedSprites& operator=(const TurnedSprites&) = delete;

  struct Turned {
    SDL_Texture* texture = nullptr;  // null: not kept here, the renderer turns it
    int x = 0, y = 0;                // its top-left, in the picture's pixels
  };
  // `source` (a streaming ARGB8888 texture) drawn into `dst` (before
  // turning; y down), flipped (SDL_RendererFlip) in that rectangle and
  // turned by `degrees` clockwise about `centre` (relative to dst's
  // top-left), as SDL_RenderCopyEx would draw it.
  Turned Get(SDL_Texture* source, const SDL_FRect& dst, SDL_FPoint centre, double degrees,
             int flip);
  // A source texture that is going away: its turned pictures go too.
  void Forget(SDL_Texture* source);
  void EndFrame() { ++frame_; }

  // The largest turned picture kept (pixels); larger ones are left to the renderer.
  static constexpr int kMaxArea = 256 * 256;
  static constexpr int kSlots = 32;
  static constexpr int kRoom = 16;
  // How far (pixels) the step lets a pixel of the sprite be from its exact place.
  static constexpr double kMaxShift = 0.25;

 private:
  struct Key {
    SDL_Texture* source = nullptr;
    int w = 0, h = 0;    // the rectangle, whole pixels
    int cx = 0, cy = 0;  // the centre, quarter pixels
    long step = 0;       // the angle, in steps
    int flip = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;            // the texture's size
    int x = 0, y = 0;            // the picture's top-left relative to the centre
    int pw = 0, ph = 0;          // the picture's size, at the texture's top-left
    int drawnW = 0, drawnH = 0;  // what the last picture wrote (the rest is clear)
    uint64_t lastUsed = 0;
  };
  // Writes the source turned by `radians` into the slot's texture.
  bool Draw(Slot& slot, SDL_Texture* source, const SDL_FRect& dst, SDL_FPoint centre,
            double radians, int flip);

  SDL_Renderer* renderer_;
  std::array<Slot, kSlots> slots_;
  uint64_t frame_ = 1;
};

}  // namespace groove

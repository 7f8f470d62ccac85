// Counts flashes in a stretch of frames, one frame at a time, by the web's
// accessibility guidelines' definitions of the general and the red flash.
//
// Per pixel (averaged over a small block, in linear light):
// - a general transition is a change of relative luminance of at least
//   minChange away from the last peak or valley, the darker side below
//   darkerBelow; peaks and valleys follow the pixel, so a slow fade counts
//   once it has gone far enough;
// - a red transition is a change into or out of a saturated red (linear
//   R / (R + G + B) at least redRatio) whose u'v' chromaticity moves more
//   than redDistance from the state it left.
// A flash is a pair of opposing transitions, and it counts only over a
// large enough area: a square field (side fieldShare of the screen's width,
// laid anywhere on the screen on a grid of quarter steps) turns as a whole
// when, within concurrentFrames frames (a change that straddles a frame
// still counts as one), the pixels making one transition outnumber those
// making the opposite one by areaShare of the field. Detailed things moving
// across a field (a panel of buttons sliding in, turning rays) turn as many
// pixels each way and do not flash it. Each field counts its own
// alternating transitions; the rate of a stretch is the most transitions
// any field makes in one second, halved.
//
// Field size: a phone held at 30 cm shows its width in about 12 degrees, so
// the guidelines' 10-degree field is about 0.8 of the width; half the width
// is the stricter choice we take (smaller flashes count).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/a11y/ColourVision.h"

namespace groove::a11y {

struct FlashRules {
  float minChange = 0.10f;
  float darkerBelow = 0.80f;
  float redRatio = 0.80f;
  float redDistance = 0.20f;
  float fieldShare = 0.5f;   // of the screen's width
  float areaShare = 0.25f;   // of a field
  int concurrentFrames = 2;  // 33 ms
  int framesPerSecond = 60;
  int block = 2;           // pixels averaged into one analysed pixel, each way
  float maxPerSecond = 3;  // the most flashes allowed in any one second
};

// The worst second of a stretch for one kind of flash.
struct FlashWorst {
  float perSecond = 0;         // transitions in the worst second, halved
  int64_t frame = -1;          // the last frame of that second
  int fieldX = 0, fieldY = 0;  // the field's top-left corner, screen pixels
};

class FlashMeter {
 public:
  FlashMeter(int width, int height, FlashRules rules = {});

  // One frame of ARGB8888 words (SDL's layout), row by row from the top.
  void AddFrame(const uint32_t* pixels, int pitchPixels);

  const FlashWorst& general() const { return worst_[0]; }
  const FlashWorst& red() const { return worst_[1]; }
  int64_t frames() const { return frame_; }
  bool Passes() const {
    return general().perSecond <= rules_.maxPerSecond && red().perSecond <= rules_.maxPerSecond;
  }

 private:
  // Kinds of transition, with the sign: 0 general up, 1 general down, 2
  // into red, 3 out of red.
  static constexpr int kClasses = 4;
  struct Field {
    int x = 0, y = 0;  // analysed pixels
    // Per kind (general, red): the last transition's sign and frame, and
    // the frames of the transitions of the last second (a ring).
    std::array<int, 2> lastSign{0, 0};
    std::array<int64_t, 2> lastFrame{-1000000, -1000000};
    std::array<std::array<int64_t, 128>, 2> ring{};
    std::array<int, 2> head{0, 0}, count{0, 0};
  };
  struct Pixel {
    float extreme = -1;  // the last peak or valley (-1: no frame yet)
    int8_t dir = 0;      // +1 rising, -1 falling, 0 not yet moved
    bool red = false;    // the red state's side
    Chromaticity uv;     // the state the red test compares with
  };

  void Classify(const uint32_t* pixels, int pitchPixels);
  void BuildSums(int slot);
  int CountIn(int cls, int slot, const Field& f) const;
  void Register(Field& f, int kind, int sign);

  int width_, height_;  // screen pixels
  int w_, h_;           // analysed pixels
  int side_;            // a field's side, analysed pixels
  FlashRules rules_;
  int64_t frame_ = 0;
  std::vector<Pixel> pixels_;
  std::vector<int8_t> marks_;  // this frame's class per pixel and kind (-1 none)
  // Summed-area tables of each class's marks for the last concurrentFrames
  // frames (a ring indexed by frame).
  std::vector<std::vector<std::vector<int32_t>>> sums_;
  std::vector<Field> fields_;
  std::array<FlashWorst, 2> worst_;
};

}  // namespace groove::a11y

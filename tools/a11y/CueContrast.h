// How well a cue stands out from what lies behind it: the same frame drawn
// with and without the cue gives, pixel by pixel, the cue's colour and the
// colour behind it. The cue is the pixels that differ and can be seen
// (1.5:1 at least: a faint glow around it is not its shape); its silhouette is
// the cue pixels next to the world around it (not next to a hole in it,
// such as a ring's middle). A cue can be told
// from the sky when nearly all of its silhouette has, within a few pixels
// inside, a colour of enough contrast with the sky at that place (a fill or
// an outline: either will do). Its contrast is the ratio that 90% of the
// silhouette reaches.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/a11y/ColourVision.h"

namespace groove::a11y {

struct CueImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB8888, row by row
};

struct CueContrastResult {
  int changedPixels = 0;  // pixels the cue changes
  int cuePixels = 0;      // of those, the ones that can be seen
  int edgePixels = 0;     // its silhouette
  float contrast = 0;     // reached by 90% of the silhouette (0 when none is seen)
};

// radius: how far inside the silhouette a contrasting pixel may lie, pixels.
CueContrastResult MeasureCue(const CueImage& with, const CueImage& without, Vision vision,
                             int radius);

}  // namespace groove::a11y

// Flash counting by field, from per-pixel transitions (see FlashMeter.h).
#include "tools/a11y/FlashMeter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace groove::a11y {

namespace {

std::vector<int> FieldStarts(int extent, int side) {
  std::vector<int> starts;
  const int step = std::max(1, side / 4);
  for (int at = 0; at + side <= extent; at += step) starts.push_back(at);
  if (starts.empty() || starts.back() != extent - side) starts.push_back(extent - side);
  return starts;
}

}  // namespace

FlashMeter::FlashMeter(int width, int height, FlashRules rules)
    : width_(width), height_(height), rules_(rules) {
  rules_.block = std::max(1, rules_.block);
  rules_.concurrentFrames = std::max(1, rules_.concurrentFrames);
  w_ = std::max(1, width_ / rules_.block);
  h_ = std::max(1, height_ / rules_.block);
  side_ = std::clamp(static_cast<int>(std::lround(rules_.fieldShare * static_cast<float>(w_))), 1,
                     std::min(w_, h_));
  pixels_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_));
  marks_.resize(2 * pixels_.size());
  sums_.assign(static_cast<size_t>(rules_.concurrentFrames),
               std::vector<std::vector<int32_t>>(
                   kClasses, std::vector<int32_t>(static_cast<size_t>(w_ + 1) *
                                                  static_cast<size_t>(h_ + 1))));
  for (int y : FieldStarts(h_, side_))
    for (int x : FieldStarts(w_, side_)) {
      Field f;
      f.x = x;
      f.y = y;
      fields_.push_back(f);
    }
}

void FlashMeter::Classify(const uint32_t* pixels, int pitch) {
  const int b = rules_.block;
  const float perBlock = 1.f / static_cast<float>(b * b);
  const size_t n = pixels_.size();
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Linear c;
      for (int dy = 0; dy < b; ++dy) {
        const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y * b + dy) * pitch + x * b;
        for (int dx = 0; dx < b; ++dx) {
          const Linear l = ToLinear(row[dx]);
          c.r += l.r;
          c.g += l.g;
          c.b += l.b;
        }
      }
      c.r *= perBlock;
      c.g *= perBlock;
      c.b *= perBlock;
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
      Pixel& p = pixels_[i];
      int8_t& general = marks_[i];
      int8_t& red = marks_[n + i];
      general = red = 0;

      const float lum = RelativeLuminance(c);
      const float sum = c.r + c.g + c.b;
      const bool isRed = lum >= kAchromaticBelow && sum > 0 && c.r / sum >= rules_.redRatio;
      const Chromaticity uv = ToChromaticity(c);
      if (p.extreme < 0) {  // the stretch's first frame: where each pixel starts
        p.extreme = lum;
        p.red = isRed;
        p.uv = uv;
        continue;
      }

      const bool canRise = lum - p.extreme >= rules_.minChange && p.extreme < rules_.darkerBelow;
      const bool canFall = p.extreme - lum >= rules_.minChange && lum < rules_.darkerBelow;
      if (p.dir > 0 && lum > p.extreme) {
        p.extreme = lum;  // still rising: the peak moves on
      } else if (p.dir < 0 && lum < p.extreme) {
        p.extreme = lum;
      } else if (p.dir <= 0 && canRise) {
        general = 1;
        p.dir = 1;
        p.extreme = lum;
      } else if (p.dir >= 0 && canFall) {
        general = -1;
        p.dir = -1;
        p.extreme = lum;
      }

      if (isRed == p.red) {
        p.uv = uv;  // same side: the state follows the pixel
      } else if (std::hypot(uv.u - p.uv.u, uv.v - p.uv.v) > rules_.redDistance) {
        red = isRed ? 1 : -1;
        p.red = isRed;
        p.uv = uv;
      }
    }
}

void FlashMeter::BuildSums(int slot) {
  const size_t n = pixels_.size();
  const size_t stride = static_cast<size_t>(w_ + 1);
  for (int cls = 0; cls < kClasses; ++cls) {
    const int8_t* marks = marks_.data() + (cls < 2 ? 0 : n);
    const int8_t want = (cls % 2 == 0) ? 1 : -1;
    std::vector<int32_t>& s = sums_[static_cast<size_t>(slot)][static_cast<size_t>(cls)];
    for (int y = 0; y < h_; ++y) {
      int32_t rowSum = 0;
      for (int x = 0; x < w_; ++x) {
        rowSum +=
            marks[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] ==
            want;
        s[static_cast<size_t>(y + 1) * stride + static_cast<size_t>(x + 1)] =
            s[static_cast<size_t>(y) * stride + static_cast<size_t>(x + 1)] + rowSum;
      }
    }
  }
}

int FlashMeter::CountIn(int cls, int slot, const Field& f) const {
  const std::vector<int32_t>& s = sums_[static_cast<size_t>(slot)][static_cast<size_t>(cls)];
  const size_t stride = static_cast<size_t>(w_ + 1);
  auto at = [&](int x, int y) {
    return s[static_cast<size_t>(y) * stride + static_cast<size_t>(x)];
  };
  return at(f.x + side_, f.y + side_) - at(f.x, f.y + side_) - at(f.x + side_, f.y) + at(f.x, f.y);
}

void FlashMeter::Register(Field& f, int kind, int sign) {
  const size_t k = static_cast<size_t>(kind);
  f.lastSign[k] = sign;
  f.lastFrame[k] = frame_;
  auto& ring = f.ring[k];
  const int capacity = static_cast<int>(ring.size());
  // Forget what is older than one second, then keep this one.
  while (f.count[k] > 0 &&
         ring[static_cast<size_t>(f.head[k])] <= frame_ - rules_.framesPerSecond) {
    f.head[k] = (f.head[k] + 1) % capacity;
    --f.count[k];
  }
  if (f.count[k] == capacity) {  // cannot happen at one a frame; keep the newest
    f.head[k] = (f.head[k] + 1) % capacity;
    --f.count[k];
  }
  ring[static_cast<size_t>((f.head[k] + f.count[k]) % capacity)] = frame_;
  ++f.count[k];
  const float perSecond = static_cast<float>(f.count[k]) / 2.f;
  FlashWorst& worst = worst_[k];
  if (perSecond > worst.perSecond) {
    worst.perSecond = perSecond;
    worst.frame = frame_;
    worst.fieldX = f.x * rules_.block;
    worst.fieldY = f.y * rules_.block;
  }
}

void FlashMeter::AddFrame(const uint32_t* pixels, int pitchPixels) {
  Classify(pixels, pitchPixels);
  const int frames = rules_.concurrentFrames;
  const int slot = static_cast<int>(frame_ % frames);
  BuildSums(slot);
  const int needed = static_cast<int>(
      std::ceil(rules_.areaShare * static_cast<float>(side_) * static_cast<float>(side_)));
  for (Field& f : fields_)
    for (int kind = 0; kind < 2; ++kind) {
      // Pixels that made each transition in the last few frames, counting
      // only those since this field's last one (one change registers once),
      // less those that made the opposite one meanwhile: the field as a
      // whole must turn lighter or darker. Something detailed moving across
      // it turns as many pixels one way as the other.
      int best = 0, bestSign = 0;
      for (int sign : {1, -1}) {
        if (sign == f.lastSign[static_cast<size_t>(kind)]) continue;
        const int cls = kind * 2 + (sign > 0 ? 0 : 1);
        const int opposite = kind * 2 + (sign > 0 ? 1 : 0);
        int count = 0;
        for (int age = 0; age < frames && age <= frame_; ++age)
          if (frame_ - age > f.lastFrame[static_cast<size_t>(kind)]) {
            const int at = static_cast<int>((frame_ - age) % frames);
            count += CountIn(cls, at, f) - CountIn(opposite, at, f);
          }
        if (count >= needed && count > best) {
          best = count;
          bestSign = sign;
        }
      }
      if (bestSign != 0) Register(f, kind, bestSign);
    }
  ++frame_;
}

}  // namespace groove::a11y

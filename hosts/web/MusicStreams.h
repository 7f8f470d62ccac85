// The music tracks a web host streams, by name: a stream per track, its
// level measured once at its rate; only the track read last keeps its work
// memory (about 1 MB for a second-long stretch), the others let theirs go.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace groove {

class MusicStreams {
 public:
  // The track's loop length in frames, its stream opened at the rate first
  // when it is not yet; 0 when it cannot be streamed.
  long long Open(const std::string& name, int rate) {
    audio::MusicStream& s = streams_[name];
    if (!s.isOpen() || s.sampleRate() != rate) {
      if (lastRead_ == &s) lastRead_ = nullptr;
      if (!s.Open(name, rate)) {
        streams_.erase(name);
        return 0;
      }
      s.Trim();
    }
    return s.Frames();
  }

  // Makes `frames` frames (at most the loop's length) of an open track from
  // loop frame `from` on, round the loop's end, into `out` as interleaved
  // stereo: the frames made, 0 when the track is not open.
  std::size_t Read(std::string_view name, long long from, long long frames,
                   std::vector<int16_t>& out) {
    auto it = streams_.find(name);
    if (it == streams_.end()) return 0;
    audio::MusicStream& s = it->second;
    if (lastRead_ && lastRead_ != &s) lastRead_->Trim();
    lastRead_ = &s;
    const auto made = static_cast<std::size_t>(std::clamp<long long>(frames, 0, s.Frames()));
    out.resize(made * 2);
    s.Read(from, made, out.data());
    return made;
  }

 private:
  std::map<std::string, audio::MusicStream, std::less<>> streams_;  // found by any text
  audio::MusicStream* lastRead_ = nullptr;
};

}  // namespace groove

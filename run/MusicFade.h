// One frame's step of a music fade on the music player. Both music steps (the
// game manager's during the boss fight and the story, the dance manager's
// after a boss battle) fade with these, so their fades agree to the frame.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace groove {

struct MusicFade {
  static constexpr float kStep = 0.05f;    // volume per frame
  static constexpr float kVolume = 0.65f;  // the steady volume
  // Thirteen steps from silence reach the steady volume; float steps land a
  // hair to either side of it, so "reached" allows for that.
  static constexpr float kReachedSlack = kStep / 8;

  // A volume outside 0..1 is never written: a fade that overshot below 0
  // would take an extra step to come back and settle short of the steady
  // volume.
  static void SetVolume(AudioSource& music, float v) { music.volume = std::clamp(v, 0.f, 1.f); }

  // Down one step; once silent, starts the track from its beginning and
  // returns true (the caller moves on to fading in).
  static bool Out(AudioSource& music, const std::vector<AudioClip>& tracks, size_t track) {
    if (music.volume > 0) {
      SetVolume(music, music.volume - kStep);
      return false;
    }
    if (track < tracks.size()) music.clip = tracks[track];
    music.Play();
    return true;
  }

  // Up one step; returns true once the steady volume is reached (the caller
  // settles its state in that frame, without a step).
  static bool In(AudioSource& music) {
    if (music.volume < kVolume - kReachedSlack) {
      SetVolume(music, music.volume + kStep);
      return false;
    }
    return true;
  }
};

}  // namespace groove

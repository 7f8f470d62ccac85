// Audio sources as the runtime tracks them: clip, volume, loop, playing and
// playback time advance in every host alike; hosts only make the sound.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace groove {

class Scene;
struct Time;

class AudioSource : public Component {
 public:
  static void Describe(Schema<AudioSource>& s);
  AudioClip clip;
  float volume = 1;
  // The source's place in the mix, set in the scene (0..1): what is heard is
  // volume times level, so code that fades or sets the volume (the music's
  // fades) keeps its own numbers while the scene balances music and effects.
  float level = 1;
  // Silences the source without touching volume (which music fades own): the
  // player's sound settings switch it.
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;  // plays each time the source is enabled, not only the first
  bool isPlaying = false;
  float time = 0;  // playback position in seconds
  // Goes up at every Play(), so a host can tell a restart from a source
  // that simply keeps playing.
  unsigned playSerial = 0;
  bool isPaused = false;  // stopped by Pause(), resumes from `time` on UnPause()

  void Play();     // from the start, even when already playing
  void Stop();     // back to 0
  void Pause();    // keeps the position
  void UnPause();  // only resumes a paused source

  void OnEnable() override;
  void OnDisable() override;
  void Validate() override;

  // Playing sources move on by real time: audio does not stop when the time
  // scale is 0. A non-looping source stops at the clip's end, a looping one wraps.
  static void AdvanceAll(Scene& scene, const Time& t);
  void Attach() override;
  void Detach() override;

 private:
  void Advance(float seconds);
};

}  // namespace groove

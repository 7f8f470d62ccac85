// Audio source playback state.
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <string>

#include "engine/core/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace groove {

void AudioSource::Describe(Schema<AudioSource>& s) {
  s.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("level", &AudioSource::level)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Private("isPlaying", &AudioSource::isPlaying)
      .Private("time", &AudioSource::time)
      .Private("playSerial", &AudioSource::playSerial)
      .Private("isPaused", &AudioSource::isPaused)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}
GROOVE_COMPONENT(AudioSource)

void AudioSource::Validate() {
  if (!(level >= 0 && level <= 1))
    throw LoadError("field \"level\": 0..1, is " + std::to_string(level));
}

void AudioSource::Play() {
  // With no clip nothing plays, yet the position is still reset and the serial still goes up.
  isPlaying = !clip.empty();
  isPaused = false;
  time = 0;
  ++playSerial;
}

void AudioSource::Stop() {
  // Clearing isPaused as well makes a later UnPause do nothing.
  isPlaying = false;
  isPaused = false;
  time = 0;
}

// The serial stays as it is, so a pause and resume between two audio list builds does not show as
// a restart.
void AudioSource::Pause() {
  if (!isPlaying) return;
  isPlaying = false;
  isPaused = true;
}

void AudioSource::UnPause() {
  if (!isPaused) return;
  isPaused = false;
  // The clip may have been emptied during the pause.
  isPlaying = !clip.empty();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // A switched-off source falls silent, so its sound does not run on unheard.
  Stop();
}

// Moves the position on, wrapping by remainder so a step longer than the clip still lands inside
// it: 1.5 s plus 5 s in a 2 s loop gives 0.5 s. The length test keeps fmod from dividing by zero;
// a looping source without length stops instead. A lap leaves playSerial alone, so it is not taken
// for a restart.
void AudioSource::Advance(float seconds) {
  if (!isPlaying) return;
  double length = clip.Length();
  double t = static_cast<double>(time) + seconds;
  if (t < length) {
    time = static_cast<float>(t);
  } else if (loop && length > 0) {
    time = static_cast<float>(std::fmod(t, length));
  } else {
    isPlaying = false;
    time = 0;
  }
}

void AudioSource::AdvanceAll(Scene& scene, const Time& t) {
  for (AudioSource* s : scene.audioSources)
    if (s->IsActiveAndEnabled()) s->Advance(t.unscaledDeltaTime);
}

void AudioSource::Attach() {
  scene().audioSources.push_back(this);
}
// The list holds plain pointers, so a source must leave it before it is destroyed.
void AudioSource::Detach() {
  ListRemove(scene().audioSources, this);
}

}  // namespace groove

// Audio source playback state.
#include "engine/AudioSource.h"

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace groove {

// Keeps the playback state of a source: Play rewinds and starts it, Stop halts and rewinds it, and
// Awake starts it when playOnAwake is set. Attach and Detach maintain the scene's list of sources.
void AudioSource::Describe(Schema<AudioSource>& s) {
  s.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Private("isPlaying", &AudioSource::isPlaying)
      .Private("time", &AudioSource::time);
}
GROOVE_COMPONENT(AudioSource)

void AudioSource::Play() {
  // Without a clip the source stays silent, yet playSerial still goes up.
  isPlaying = !clip.empty();
  time = 0;
  ++playSerial;
}
void AudioSource::Stop() {
  isPlaying = false;
  time = 0;
}
void AudioSource::Awake() {
  if (playOnAwake) Play();
}
void AudioSource::AdvanceAll(Scene&, const Time&) {}
void AudioSource::Attach() { scene().audioSources.push_back(this); }
void AudioSource::Detach() { ListRemove(scene().audioSources, this); }

}  // namespace groove

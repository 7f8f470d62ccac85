// Audio sources as the runtime tracks them: clip, volume, loop, playing and
// playback time advance in every host alike; hosts only make the sound.
#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"

namespace groove {

class Scene;
struct Time;

class AudioSource : public Component {
 public:
  static void Describe(Schema<AudioSource>& s);
  AudioClip clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool isPlaying = false;
  float time = 0;  // playback position in seconds
  // Goes up at every Play(), so a host can tell a restart from a source
  // that simply keeps playing.
  unsigned playSerial = 0;

  void Play();
  void Stop();
  void Awake() override;

  static void AdvanceAll(Scene& scene, const Time& t);
  void Attach() override;
  void Detach() override;
};

}  // namespace groove

// Adds one more dance-move button to the prototype's screen once its music
// has played for a while.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class AudioSource;

class RythmManager final : public Component {
 public:
  static void Describe(Schema<RythmManager>& s);

  // Seconds of music after which the extra button comes.
  static constexpr float kButtonAfter = 10;

  Ref<AudioSource> audioSource;     // the music
  Ref<GameObject> danceMoveButton;  // template of the extra button
  Ref<GameObject> canvas;           // the screen's root rectangle

  // Called by the scene (an animation event on the beat).
  void AudioTest();

 private:
  bool once = false;
};

}  // namespace groove

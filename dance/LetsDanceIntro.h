// On the battle overlay: the intro animation's events. The letters make a
// sound as they land, and the intro's end starts the gesture phase.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class AudioSource;
class DanceMovesManager;

class LetsDanceIntro : public Component {
 public:
  static void Describe(Schema<LetsDanceIntro>& s);

  std::vector<Ref<GameObject>> UItoShow;  // the word and the hint hand
  Ref<DanceMovesManager> danceMovesManager;
  Ref<AudioSource> SFX2;
  AudioClip lettersSFX;

  void PlaySFX();
  void IntroFinished();
};

}  // namespace groove

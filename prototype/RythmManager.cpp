// The prototype's music timer.
#include "prototype/RythmManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace groove {

// AudioTest adds one button under the canvas on the first call that finds the music past its mark,
// and the private flag blocks later calls.
void RythmManager::Describe(Schema<RythmManager>& s) {
  s.Field("audioSource", &RythmManager::audioSource)
      .Field("danceMoveButton", &RythmManager::danceMoveButton)
      .Field("canvas", &RythmManager::canvas)
      .Private("once", &RythmManager::once);
  s.Op("AudioTest", &RythmManager::AudioTest);
}

void RythmManager::AudioTest() {
  const AudioSource* music = audioSource.get();
  // Exactly 10 seconds still returns; the time must be greater.
  if (!music || !(music->time > kButtonAfter) || once) return;
  // Set before the template check, so a missing template is logged once.
  once = true;
  if (!danceMoveButton) {
    log().Write("RythmManager on \"" + gameObject().name + "\": no dance-move button to add");
    return;
  }
  scene().Instantiate(*danceMoveButton, canvas.get());
}

GROOVE_COMPONENT(RythmManager)

}  // namespace groove

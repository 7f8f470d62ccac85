// Audio clip lengths.
#include "engine/audio/AudioClip.h"

#include <cctype>
#include <fstream>

#include "engine/audio/Synth.h"

namespace groove {

double AudioClip::Length() const {
  if (name.empty()) return 0;
  // A negative length from the synthesizer counts as 0, so Advance stops such a source.
  double l = audio::Synth::ClipLength(name);
  return l < 0 ? 0 : l;
}

}  // namespace groove

// The audio list from the scene's sources, start and stop by comparison with
// the last frame.
#include "engine/audio/AudioListBuilder.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Scene.h"

namespace groove {

void AudioListBuilder::Build(const Scene* scene, bool muted, AudioList& out) {
  out.Clear();
  out.muted = muted;
  current_.clear();
  if (scene) {
    // Room for every source the scene has room for: a voice each, and a stop
    // each for the sources heard now and those heard last frame.
    const size_t sources = scene->audioSources.capacity();
    if (current_.capacity() < sources) {
      current_.reserve(sources);
      last_.reserve(sources);
      out.voices.reserve(sources);
      out.stops.reserve(2 * sources);
    }
    for (const AudioSource* s : scene->audioSources) {
      if (!s || !s->isPlaying || s->clip.empty() || !s->IsActiveAndEnabled()) continue;
      const uint64_t id = (static_cast<uint64_t>(s->SlotIndex()) << 32) | s->Generation();
      auto before =
          std::find_if(last_.begin(), last_.end(), [id](const Heard& h) { return h.id == id; });
      const bool restarted = before != last_.end() && before->serial != s->playSerial;
      if (restarted) out.stops.push_back(id);
      AudioVoice v;
      v.id = id;
      v.clip = &s->clip.name;
      // The player's sound switch, then the source's level in the mix.
      v.volume = s->mute ? 0.f : std::clamp(s->volume, 0.f, 1.f) * std::clamp(s->level, 0.f, 1.f);
      v.time = s->time;
      v.loop = s->loop;
      v.music = audio::Synth::IsLoop(s->clip.name);
      v.started = before == last_.end() || restarted;
      out.voices.push_back(v);
      current_.push_back({id, s->playSerial});
    }
  }
  for (const Heard& h : last_) {
    bool still =
        std::any_of(current_.begin(), current_.end(), [&](const Heard& c) { return c.id == h.id; });
    if (!still) out.stops.push_back(h.id);
  }
  last_.swap(current_);
}

}  // namespace groove

// Makes every sound of the game from its asset files (docs/audio-format.md):
// the looping music tracks from the songs' file, the effects from the
// effects' file. Nothing is recorded, so the game ships no audio samples
// and every build and platform hears exactly the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace groove::audio {

class Synth {
 public:
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 192000;

  // The files, under the asset folder.
  static constexpr const char* kSongsFile = "audio/songs.json";
  static constexpr const char* kEffectsFile = "audio/effects.json";

  // Both files are read from the asset folder (through the asset library)
  // the first time a clip is asked for; a bad file is reported on stderr,
  // naming the file and the field, and the game plays without its clips
  // (without music, or without effects). A host without the asset folder
  // (the web's sound worker) hands over each file's text (comments allowed)
  // before anything else, the effects first: no song may take an effect's
  // name, nor an effect a song's. Each throws LoadError naming the file and
  // the field that is wrong, and the clips in use stay.
  static void LoadSongs(std::string_view json, const std::string& file);
  static void LoadEffects(std::string_view json, const std::string& file);

  // Every name Render accepts: the music first, then the effects.
  static const std::vector<std::string>& ClipNames();

  // Seconds the clip lasts, from its data alone (nothing is rendered), so a
  // host can track playback time cheaply. Negative for an unknown name.
  static double ClipLength(std::string_view name);

  // Frames Render produces at this rate; -1 for an unknown name or a rate
  // outside [kMinSampleRate, kMaxSampleRate].
  static long long ClipFrames(std::string_view name, int sampleRate);

  // True for the music: its end joins its start, so it can be played looped.
  static bool IsLoop(std::string_view name);

  // Fills interleavedStereo (left, right, left, ...) with the clip. False, with
  // the vector emptied, for an unknown name or an unsupported rate.
  static bool Render(std::string_view name, int sampleRate,
                     std::vector<int16_t>& interleavedStereo);
};

// A music track made a stretch at a time, for a host that would rather not
// hold a whole loop (half a minute of stereo is megabytes): each stretch
// holds exactly the samples Render gives for the same frames. Not for use
// by two threads at once.
class MusicStream {
 public:
  // Frames of the loop looked at at once while it is measured.
  static constexpr double kMeasureSeconds = 1.0;

  // Measures the loop's level (one pass over the whole of it, a little
  // slower than a Render, in little memory). False for an unknown name, an
  // effect or an unsupported rate, and the stream is closed.
  bool Open(std::string_view name, int sampleRate);
  bool isOpen() const { return clip_ >= 0; }
  long long Frames() const { return frames_; }  // the loop's length
  int sampleRate() const { return rate_; }

  // `frames` frames (at most the loop's length) of interleaved stereo from
  // loop frame `position` on, going round the loop's end; out holds twice
  // `frames` samples. Silence when closed.
  void Read(long long position, std::size_t frames, int16_t* out);

  // Lets the work memory go (a stretch of a second needs about 1 MB at
  // 48 kHz); the level stays measured, and the next Read makes it again.
  void Trim();

 private:
  int clip_ = -1;
  int rate_ = 0;
  long long frames_ = 0;
  std::vector<float> left_, right_, send_;  // the work of one stretch, kept for the next
  float mean_[2] = {0.0f, 0.0f};            // the loop's level, measured by Open
  float peak_ = 0.0f;
};

}  // namespace groove::audio
